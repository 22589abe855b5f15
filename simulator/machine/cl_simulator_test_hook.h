// Write access to a machine's private fields, for tests, benchmarks and fuzzers only: they set a case up
// directly where an edit would add its own trace entry, history change or hint (a program written over
// memory before the reset, a register or a count set by hand, the look of a run without one). Programs and
// views read the machine through its accessors and change it through its edits (cl_simulator.h).
//
//   clSimulatorTestHook::Memory(sim)[0x0000] = 0x54;  // before sim.Reset(host)
//   clSimulatorTestHook::State(sim).m_registers[REG_R0] = 7;
#pragma once

#include <cstdint>

#include "simulator/machine/cl_simulator.h"

struct clSimulatorTestHook {
    // The stepping state: registers, counts, peripherals, input word, trace position.
    static clMachineState& State(clSimulator& sim) { return sim; }
    // The 64 KiB memory image, the breakpoint bytes and the execution counts, one per address.
    static uint8_t* Memory(clSimulator& sim) { return sim.m_pMemory; }
    static uint8_t* Breakpoints(clSimulator& sim) { return sim.m_pBreakpoints; }
    static int64_t* ExecCounts(clSimulator& sim) { return sim.m_execCount; }
    // The bus, for a step made outside the machine (a benchmark's reference step).
    static clMemAccess& Bus(clSimulator& sim) { return sim.m_bus; }
    // Whether a run is on, for a view drawn as during a run without one.
    static bool& Running(clSimulator& sim) { return sim.m_running; }
};
