/*
 * Decides after a step whether the run stops, and keeps the entries and hit counters that the
 * decision uses. AfterStep checks the bus log against the watchpoints, then the breakpoint byte
 * and the conditions at the new PC, and returns what it found in one clStopCause. Edits of
 * watchpoints and conditions end in Rearm, which keeps m_armed in line with their enabled flags.
 * The breakpoint bytes belong to the caller, which passes them in to be changed.
 */
#include "simulator/machine/cl_stops.h"

#include <algorithm>
#include <utility>

#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_stop_reason.h"

bool clWatchpoint::Touches(const clBusAccess& access) const {
    // The kind is a bit mask: a write tests bit 2, which Write (2) and Either (3) have and Read
    // (1) lacks.
    if (!(static_cast<unsigned>(m_kind) & (access.IsWrite() ? 2u : 1u))) return false;
    return m_first <= access.m_address && access.m_address <= m_last;
}

namespace {

void CountHit(uint32_t& hits) {
    // Stays at the maximum: wrapping to 0 would put a condition below its m_hitCount again.
    if (hits < UINT32_MAX) ++hits;
}

}  // namespace

std::string WatchpointTraceText(const clBusAccess& hit) {
    return "WATCHPOINT " + AccessText(hit);
}

std::string ConditionTraceText(const clConditionalBreakpoint& breakpoint) {
    return "CONDITION " + breakpoint.m_condition.Text();
}

clStopCause clStops::AfterStep(const clSimulator& sim, const clMemAccess& log, bool forwards) {
    clStopCause cause;
    // Every watchpoint the step touched counts its hit once; the first access in the log that touches
    // one, and the first watchpoint it touches, stop the run.
    int firstAccess = log.m_count;
    for (std::size_t w = 0; w < m_watchpoints.size(); ++w) {
        clWatchpoint& watchpoint = m_watchpoints[w];
        if (!watchpoint.m_enabled) continue;
        for (int i = 0; i < log.m_count; ++i) {
            const clBusAccess& access = log.m_log[i];
            if (!watchpoint.Touches(access)) continue;
            if (forwards) CountHit(watchpoint.m_hits);
            // Strictly less, so on the same access the earlier watchpoint keeps the stop. If
            // watchpoint 0 touches access 2 and watchpoint 1 touches access 0, the cause is access
            // 0 with index 1.
            if (i < firstAccess) {
                firstAccess = i;
                cause.m_watch = access;
                cause.m_watchIndex = static_cast<int>(w);
            }
            // Leaving at the first touch limits the watchpoint to one hit per step.
            break;
        }
    }

    const uint16_t pc = sim.Registers()[REG_PC];
    cause.m_breakpoint = sim.Breakpoints()[pc] != 0;
    if (cause.m_breakpoint && forwards) CountBreakpointHit(pc);
    // Every conditional breakpoint here counts its hit, even when another one already stops the run.
    for (std::size_t c = 0; c < m_conditions.size(); ++c) {
        clConditionalBreakpoint& breakpoint = m_conditions[c];
        if (!breakpoint.m_enabled || breakpoint.m_address != pc) continue;
        if (!breakpoint.m_condition.Holds(sim.Registers(), sim.Memory())) continue;
        if (forwards) CountHit(breakpoint.m_hits);
        // With m_hitCount 5, hits 1 to 4 let the run go on and the fifth and later ones stop it.
        // The hit is counted before this test, so the current one is included.
        if (breakpoint.m_hits >= breakpoint.m_hitCount) {
            // clStopCause's bool conversion does not look at m_condition, so this flag is what
            // makes a condition stop the run.
            cause.m_breakpoint = true;
            if (cause.m_condition < 0) cause.m_condition = static_cast<int>(c);
        }
    }
    return cause;
}

uint32_t clStops::BreakpointHits(uint16_t address) const {
    // Uses find because operator[] would add a zero entry for an address that was only asked
    // about.
    const auto found = m_breakpointHits.find(address);
    return found == m_breakpointHits.end() ? 0 : found->second;
}

void clStops::CountBreakpointHit(uint16_t address) {
    CountHit(m_breakpointHits[address]);
}

void clStops::AddWatchpoint(const clWatchpoint& watchpoint) {
    m_watchpoints.push_back(watchpoint);
    m_watchpoints.back().m_hits = 0;
    Rearm();
}

void clStops::SetWatchpoint(std::size_t index, const clWatchpoint& watchpoint) {
    if (index >= m_watchpoints.size()) return;
    m_watchpoints[index] = watchpoint;
    m_watchpoints[index].m_hits = 0;
    Rearm();
}

void clStops::RemoveWatchpoint(std::size_t index) {
    if (index >= m_watchpoints.size()) return;
    // Later entries move down by one, so an index taken before the removal may now name another
    // entry.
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
    // Replaces the enabled flag too; as Conditions() is read-only, switching an entry on or off
    // comes through here and restarts its count.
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
    for (clWatchpoint& watchpoint : m_watchpoints) watchpoint.m_hits = 0;
    for (clConditionalBreakpoint& breakpoint : m_conditions) breakpoint.m_hits = 0;
    m_breakpointHits.clear();
}

void clStops::EnableBreakpoint(uint8_t* breakpoints, uint16_t address, bool enabled) {
    breakpoints[address] = enabled;
    // The search keeps an address from being added twice when it is disabled again. The hits stay,
    // unlike in RemoveBreakpoint.
    const auto found = std::find(m_disabledBreakpoints.begin(), m_disabledBreakpoints.end(), address);
    if (enabled && found != m_disabledBreakpoints.end()) m_disabledBreakpoints.erase(found);
    if (!enabled && found == m_disabledBreakpoints.end()) m_disabledBreakpoints.push_back(address);
}

void clStops::RemoveBreakpoint(uint8_t* breakpoints, uint16_t address) {
    breakpoints[address] = 0;
    m_breakpointHits.erase(address);
    m_disabledBreakpoints.erase(
        std::remove(m_disabledBreakpoints.begin(), m_disabledBreakpoints.end(), address),
        m_disabledBreakpoints.end());
}

clStops clStops::Restored(std::vector<clWatchpoint> watchpoints,
                          std::vector<clConditionalBreakpoint> conditions, std::vector<uint16_t> disabled,
                          std::map<uint16_t, uint32_t> breakpointHits) {
    // Hits are taken over as given, where the Add methods would zero them. Breakpoint bytes are
    // not touched, and Rearm is needed because m_armed starts false.
    clStops stops;
    stops.m_watchpoints = std::move(watchpoints);
    stops.m_conditions = std::move(conditions);
    stops.m_disabledBreakpoints = std::move(disabled);
    stops.m_breakpointHits = std::move(breakpointHits);
    stops.Rearm();
    return stops;
}

void clStops::Rearm() {
    // Recomputed from both lists, as removing or disabling one entry does not tell whether another
    // is still enabled.
    m_armed = std::any_of(m_watchpoints.begin(), m_watchpoints.end(),
                          [](const clWatchpoint& w) { return w.m_enabled; }) ||
              std::any_of(m_conditions.begin(), m_conditions.end(),
                          [](const clConditionalBreakpoint& c) { return c.m_enabled; });
}
