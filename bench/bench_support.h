// What the benchmarks share: a host that does nothing, a run of a given number of steps, the tight loop
// they all time (a quick add, a word store and a byte load in internal RAM, a jump back), the process's CPU
// time and the median they report.
// Usage: QuietHost host; LoadTightLoop(sim, host); RunSteps(sim, host, n);
#pragma once

#include <algorithm>
#include <ctime>
#include <iterator>
#include <vector>

#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"

// Seconds of CPU time used by the process so far: a busy machine's other programs do not count.
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Tells nobody and shows nothing.
class QuietHost : public clHost {
public:
    void UpdateAllViews(const clChangeHint&) override {}
    void ShowMessage(const char*) override {}
};

// A whole run, halted after steps steps: the path a headless owner of the machine takes.
inline void RunSteps(clSimulator& sim, clHost& host, long long steps) {
    sim.BeginRun();
    sim.RunSlice(host, steps);
    if (sim.Running()) sim.Halt();
    sim.EndRun(host);
}

inline constexpr uint8_t kTightLoop[] = {
    0x54,              // 0000  ADDQ R0, #1
    0xB8, 0x00, 0xA0,  // 0001  ST.W 0xA000, R0
    0xB5, 0x00, 0xA0,  // 0004  LD.B R1, 0xA000
    0xF3, 0x00, 0x00,  // 0007  JMP 0x0000
};

// Fills memory as at start-up, puts the loop at 0x0000 and resets, so PC stands on the loop.
inline void LoadTightLoop(clSimulator& sim, clHost& host) {
    sim.RandomiseMemory();
    std::copy(std::begin(kTightLoop), std::end(kTightLoop), clSimulatorTestHook::Memory(sim));
    sim.Reset(host);
}
