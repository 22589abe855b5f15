// What the benchmarks share: a host that does nothing but end a run after a number of steps, and the
// tight loop they all time (a quick add, a word store and a byte load in internal RAM, a jump back).
// Usage: HaltingHost host(sim); LoadTightLoop(sim, host); host.m_pumpsLeft = n; sim.Run(host);
#pragma once

#include <algorithm>
#include <iterator>

#include "cl_simulator.h"

// Tells nobody, shows nothing, and halts the run after a number of message pumps, one per step.
class HaltingHost : public clHost {
public:
    explicit HaltingHost(clSimulator& sim) : m_sim(sim) {}
    void UpdateAllViews(const clChangeHint&) override {}
    void ShowMessage(const char*) override {}
    void PumpMessages() override {
        if (--m_pumpsLeft <= 0) m_sim.Halt();
    }
    long long m_pumpsLeft = 0;

private:
    clSimulator& m_sim;
};

inline constexpr uint8_t kTightLoop[] = {
    0x54,              // 0000  ADDQ R0, #1
    0xB8, 0x00, 0xA0,  // 0001  ST.W 0xA000, R0
    0xB5, 0x00, 0xA0,  // 0004  LD.B R1, 0xA000
    0xF3, 0x00, 0x00,  // 0007  JMP 0x0000
};

// Fills memory as at start-up, puts the loop at 0x0000 and resets, so PC stands on the loop.
inline void LoadTightLoop(clSimulator& sim, clHost& host) {
    sim.RandomiseMemory();
    std::copy(std::begin(kTightLoop), std::end(kTightLoop), sim.m_pMemory);
    sim.Reset(host);
}
