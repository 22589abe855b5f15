// Everything a machine-state file keeps of a machine, as plain values: what clSimulator::CaptureState
// takes and clSimulator::RestoreState puts back. The history is not part of it: a restored machine
// starts a new one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/machine/cl_call_stack.h"
#include "simulator/machine/cl_machine_state.h"
#include "simulator/machine/cl_program_symbols.h"
#include "simulator/machine/cl_stop_reason.h"
#include "simulator/machine/cl_stops.h"
#include "simulator/machine/cl_trace.h"

struct clSavedMachine {
    // The bytes the listing is decoded from: external RAM as the last reset found it, up to the last
    // byte the last instruction below 0x8000 may take.
    static constexpr int kListedBytes = 0x8002;

    // Registers, vector base, counts, peripherals, inputs, trace position and call stack position.
    clMachineState m_state;
    // 64 KiB each, index = address.
    std::vector<uint8_t> m_memory;
    std::vector<uint8_t> m_listed;
    std::vector<uint8_t> m_breakpoints;
    std::vector<int64_t> m_execCounts;
    // Whether profiling is on, and the profile's tables one after another (clProfile::All()).
    bool m_profiling = false;
    std::vector<int64_t> m_profile;
    // The trace ring and its texts, clSimulator::kTraceSize slots as the machine keeps them.
    std::vector<clTraceRecord> m_trace;
    std::vector<std::string> m_traceText;
    clCallFrames m_callFrames;
    clStops m_stops;
    bool m_breakOnLowInvalid = true;
    bool m_breakOnHighInvalid = true;
    clStopReason m_stopReason;
    clProgramSymbols m_symbols;
    // The file the program was loaded from, as its owner names it; the machine itself does not know it.
    std::string m_programPath;
};
