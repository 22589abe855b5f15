// What a machine-state file keeps of the machine.
#include "simulator/machine/cl_simulator.h"

// Takes a full copy that no later step can change; the arrays behind pointers are copied element
// by element, over their whole fixed length.
clSavedMachine clSimulator::CaptureState() const {
    clSavedMachine saved;
    // Keeps just the clMachineState base of the machine: registers, counts, peripherals and the
    // trace position.
    saved.m_state = *this;
    saved.m_memory.assign(m_pMemory, m_pMemory + kMemorySize);
    saved.m_listed.assign(m_listed.get(), m_listed.get() + clSavedMachine::kListedBytes);
    saved.m_breakpoints.assign(m_pBreakpoints, m_pBreakpoints + kMemorySize);
    saved.m_execCounts.assign(m_execCount, m_execCount + kMemorySize);
    saved.m_profiling = m_profiling;
    saved.m_profile.assign(m_profile.All(), m_profile.All() + clProfile::kTables * clProfile::kSize);
    // The file's ring, laid out from its head as the file keeps it.
    saved.m_trace.assign(kTraceSize, clTraceRecord());
    saved.m_traceText.assign(kTraceSize, std::string());
    for (int k = 0; k < m_traceCount; ++k) {
        // TraceRecord makes the registers again for steps whose record left them out. Slots that
        // no entry reaches keep the default record and an empty text.
        const auto slot = static_cast<std::size_t>(TraceFileSlot(k));
        saved.m_trace[slot] = TraceRecord(k);
        saved.m_traceText[slot] = TraceRecordText(k);
    }
    saved.m_callFrames = m_callFrames;
    saved.m_stops = m_stops;
    saved.m_breakOnLowInvalid = m_breakOnLowInvalid;
    saved.m_breakOnHighInvalid = m_breakOnHighInvalid;
    saved.m_stopReason = m_stopReason;
    saved.m_symbols = m_symbols;
    return saved;
}
