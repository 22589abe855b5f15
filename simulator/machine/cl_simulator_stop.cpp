// Why a run, step or run back ended: the stop reason the machine records and its trace entries.
#include "simulator/machine/cl_simulator.h"

// One cause can hold several stops at once: each gets its own trace entry, while RecordStop keeps
// a single reason. An empty cause changes nothing.
void clSimulator::StopFor(const clStopCause& cause) {
    if (!cause) return;
    if (cause.m_watch) AppendTrace(WatchpointTraceText(*cause.m_watch).c_str());
    if (cause.m_condition >= 0)
        AppendTrace(
            ConditionTraceText(m_stops.Conditions()[static_cast<std::size_t>(cause.m_condition)]).c_str());
    if (cause.m_breakpoint) AppendTrace("BREAKPOINT");
    // A violation or a PC without a line in the same step stopped it first.
    if (m_running) RecordStop(cause);
    m_running = false;
}

// A watchpoint goes before a condition, and a condition before a plain breakpoint.
void clSimulator::RecordStop(const clStopCause& cause) {
    const uint16_t pc = m_registers[REG_PC];
    if (cause.m_watch) {
        RecordStop(clStopKind::Watchpoint, pc, *cause.m_watch, cause.m_watchIndex);
    } else if (cause.m_condition >= 0) {
        RecordStop(clStopKind::Condition, pc, {}, cause.m_condition);
        // Set after the call above, because that call starts from a fresh clStopReason and would
        // clear the text.
        m_stopReason.m_condition =
            m_stops.Conditions()[static_cast<std::size_t>(cause.m_condition)].m_condition.Text();
    } else {
        RecordStop(clStopKind::Breakpoint, pc);
    }
}

void clSimulator::RecordStop(clStopKind kind, uint16_t address, const clBusAccess& access, int entry) {
    m_stopReason = clStopReason();
    m_stopReason.m_kind = kind;
    m_stopReason.m_address = address;
    m_stopReason.m_access = access;
    m_stopReason.m_entry = entry;
    if (kind == clStopKind::Breakpoint || kind == clStopKind::Goal) {
        // Several labels can share an address; the first one listed is kept.
        const std::vector<std::string> labels = m_symbols.LabelsAt(address);
        if (!labels.empty()) m_stopReason.m_label = labels.front();
    }
}

void clSimulator::SetStopReason(clStopKind kind) {
    RecordStop(kind, m_registers[REG_PC]);
}

// Used when the run is not armed and AfterStep is not asked, so the hit is counted here.
void clSimulator::StopAtBreakpoint() {
    m_stops.CountBreakpointHit(m_registers[REG_PC]);
    clStopCause cause;
    cause.m_breakpoint = true;
    StopFor(cause);
}

clBusAccess clSimulator::FirstBreakingAccess() const {
    for (int i = 0; i < m_bus.m_count; ++i) {
        const clBusAccess& access = m_bus.m_log[i];
        if (!IsInvalidAddress(access.m_address)) continue;
        // The same split at 0xA000 as in CheckAccess. With only the high box on, an invalid access
        // below 0xA000 is passed over for a later one above it.
        if (access.m_address < 0xA000 ? m_breakOnLowInvalid : m_breakOnHighInvalid) return access;
    }
    return {};
}
