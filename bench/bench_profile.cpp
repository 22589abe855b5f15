// Run speed with profiling off and on, side by side: the shared tight loop (a quick add, a word store,
// a byte load, a jump) and a loop of register instructions, each timed with the two settings
// interleaved on one machine. Prints the best of several runs for each and the ratio on/off.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"

namespace {

constexpr int kRepetitions = 9;
constexpr long long kSteps = 20'000'000;

// ADDQ R1, #1; ADDQ R2, #-1; XOR R3, R1; BUC back: no memory access at all.
constexpr uint8_t kRegisterLoop[] = {0x55, 0x5E, 0x27, 0xE0, 0xFB};

using Loader = void (*)(clSimulator&, clHost&);

void LoadRegisterLoop(clSimulator& sim, clHost& host) {
    sim.RandomiseMemory();
    std::copy(std::begin(kRegisterLoop), std::end(kRegisterLoop), clSimulatorTestHook::Memory(sim));
    sim.Reset(host);
}

double Rate(clSimulator& sim, clHost& host, Loader load, bool profiling) {
    load(sim, host);
    sim.SetProfiling(profiling);
    const double start = CpuSeconds();
    RunSteps(sim, host, kSteps);
    const double seconds = CpuSeconds() - start;
    sim.SetProfiling(false);
    return static_cast<double>(kSteps) / seconds;
}

void Measure(const char* name, Loader load) {
    QuietHost host;
    clSimulator sim;
    double off = 0, on = 0;
    for (int i = 0; i < kRepetitions; ++i) {
        off = std::max(off, Rate(sim, host, load, false));
        on = std::max(on, Rate(sim, host, load, true));
    }
    std::printf(
        "%-15s profiling off %6.1f M instructions/s, on %6.1f M/s: on is %.0f %% of off, best of %d\n", name,
        off / 1e6, on / 1e6, 100.0 * on / off, kRepetitions);
}

}  // namespace

int main() {
    Measure("tight loop:", LoadTightLoop);
    Measure("register loop:", LoadRegisterLoop);
    return 0;
}
