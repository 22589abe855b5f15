#include "simulator/machine/cl_stops.h"

#include <algorithm>
#include <cstdio>

#include "simulator/machine/cl_simulator.h"

bool clWatchpoint::Touches(const clBusAccess& access) const {
    if (!(static_cast<unsigned>(m_kind) & (access.IsWrite() ? 2u : 1u))) return false;
    return m_first <= access.m_address && access.m_address <= m_last;
}

std::string WatchpointTraceText(const clBusAccess& hit) {
    char text[32];
    std::snprintf(text, sizeof text, "WATCHPOINT %s.%c@%04X", hit.KindText(), hit.SizeLetter(),
                  hit.m_address);
    return text;
}

clStopCause clStops::AfterStep(const clSimulator& sim, const clMemAccess& log) {
    clStopCause cause;
    for (int i = 0; i < log.m_count && !cause.m_watch; ++i) {
        const clBusAccess& access = log.m_log[i];
        for (const clWatchpoint& watchpoint : m_watchpoints) {
            if (watchpoint.m_enabled && watchpoint.Touches(access)) {
                cause.m_watch = access;
                break;
            }
        }
    }

    const uint16_t pc = sim.m_registers[REG_PC];
    cause.m_breakpoint = sim.m_pBreakpoints[pc] != 0;
    // Every conditional breakpoint here counts its hit, even when another one already stops the run.
    for (clConditionalBreakpoint& breakpoint : m_conditions) {
        if (!breakpoint.m_enabled || breakpoint.m_address != pc) continue;
        if (!breakpoint.m_condition.Holds(sim.m_registers, sim.m_pMemory)) continue;
        if (breakpoint.m_hits < UINT32_MAX) ++breakpoint.m_hits;
        if (breakpoint.m_hits >= breakpoint.m_hitCount) cause.m_breakpoint = true;
    }
    return cause;
}

void clStops::AddWatchpoint(const clWatchpoint& watchpoint) {
    m_watchpoints.push_back(watchpoint);
    Rearm();
}

void clStops::SetWatchpoint(std::size_t index, const clWatchpoint& watchpoint) {
    if (index >= m_watchpoints.size()) return;
    m_watchpoints[index] = watchpoint;
    Rearm();
}

void clStops::RemoveWatchpoint(std::size_t index) {
    if (index >= m_watchpoints.size()) return;
    m_watchpoints.erase(m_watchpoints.begin() + static_cast<std::ptrdiff_t>(index));
    Rearm();
}

void clStops::AddCondition(const clConditionalBreakpoint& breakpoint) {
    m_conditions.push_back(breakpoint);
    m_conditions.back().m_hits = 0;
    Rearm();
}

void clStops::SetCondition(std::size_t index, const clConditionalBreakpoint& breakpoint) {
    if (index >= m_conditions.size()) return;
    m_conditions[index] = breakpoint;
    m_conditions[index].m_hits = 0;
    Rearm();
}

void clStops::RemoveCondition(std::size_t index) {
    if (index >= m_conditions.size()) return;
    m_conditions.erase(m_conditions.begin() + static_cast<std::ptrdiff_t>(index));
    Rearm();
}

void clStops::ClearHits() {
    for (clConditionalBreakpoint& breakpoint : m_conditions) breakpoint.m_hits = 0;
}

void clStops::EnableBreakpoint(uint8_t* breakpoints, uint16_t address, bool enabled) {
    breakpoints[address] = enabled;
    const auto found = std::find(m_disabledBreakpoints.begin(), m_disabledBreakpoints.end(), address);
    if (enabled && found != m_disabledBreakpoints.end()) m_disabledBreakpoints.erase(found);
    if (!enabled && found == m_disabledBreakpoints.end()) m_disabledBreakpoints.push_back(address);
}

void clStops::RemoveBreakpoint(uint8_t* breakpoints, uint16_t address) {
    breakpoints[address] = 0;
    m_disabledBreakpoints.erase(
        std::remove(m_disabledBreakpoints.begin(), m_disabledBreakpoints.end(), address),
        m_disabledBreakpoints.end());
}

void clStops::Rearm() {
    m_armed = std::any_of(m_watchpoints.begin(), m_watchpoints.end(),
                          [](const clWatchpoint& w) { return w.m_enabled; }) ||
              std::any_of(m_conditions.begin(), m_conditions.end(),
                          [](const clConditionalBreakpoint& c) { return c.m_enabled; });
}

void clSimulator::StopFor(const clStopCause& cause) {
    if (!cause) return;
    if (cause.m_watch) AppendTrace(WatchpointTraceText(*cause.m_watch).c_str());
    if (cause.m_breakpoint) AppendTrace("BREAKPOINT");
    m_running = false;
}
