// The session's stop list and its edits.
#include <algorithm>

#include "simulator/machine/cl_debug_session.h"

namespace {

// Whether entry is the one that stopped the last run. An entry edited since no longer counts: a
// watchpoint must still take the access, a condition still be the same text at the same address.
bool StoppedTheRun(const clSimulator& sim, const clStopEntry& entry) {
    // The reason names a stop by kind plus address or position, so each case first checks the kind
    // and then what identifies the entry.
    const clStopReason& reason = sim.StopReason();
    switch (entry.m_kind) {
        case clStopEntryKind::Breakpoint:
            return reason.m_kind == clStopKind::Breakpoint && reason.m_address == entry.m_first;
        case clStopEntryKind::Watchpoint:
            // The position is compared before it is used as an index, and Touches then rejects a
            // watchpoint whose range or access was changed after the stop.
            return reason.m_kind == clStopKind::Watchpoint &&
                   reason.m_entry == static_cast<int>(entry.m_index) &&
                   sim.Stops().Watchpoints()[entry.m_index].Touches(reason.m_access);
        case clStopEntryKind::Condition:
            // Compares the condition's text, which StopList copied from Text(), with the text
            // recorded at the stop.
            return reason.m_kind == clStopKind::Condition &&
                   reason.m_entry == static_cast<int>(entry.m_index) && entry.m_first == reason.m_address &&
                   entry.m_condition == reason.m_condition;
    }
    return false;
}

}  // namespace

// Builds a snapshot in three passes. m_index means an address for a breakpoint but a position in
// the vector for the other two kinds, and the edits below rely on that. After an edit, positions
// in an older list may no longer fit, so take a new list.
std::vector<clStopEntry> clDebugSession::StopList() const {
    const clSimulator& sim = *m_machine;
    const clStops& stops = sim.Stops();
    std::vector<clStopEntry> list;
    const std::vector<uint16_t>& disabled = stops.DisabledBreakpoints();
    // An int, because a 16-bit counter would wrap to 0 after FFFF and could not reach a limit of
    // 65536.
    for (int a = 0; a < clSimulator::kMemorySize; ++a) {
        const auto address = static_cast<uint16_t>(a);
        const bool set = sim.Breakpoints()[a] != 0;
        // The list of switched-off breakpoints is searched only for addresses with no breakpoint
        // set, so an address gives at most one entry.
        if (!set && std::find(disabled.begin(), disabled.end(), address) == disabled.end()) continue;
        clStopEntry entry;
        entry.m_index = address;
        entry.m_enabled = set;
        // m_kind is not assigned in this pass, so it depends on clStopEntry defaulting to
        // Breakpoint. A single address serves as both ends of the range.
        entry.m_first = entry.m_last = address;
        entry.m_hits = stops.BreakpointHits(address);
        list.push_back(entry);
    }
    const std::vector<clWatchpoint>& watchpoints = stops.Watchpoints();
    for (std::size_t i = 0; i < watchpoints.size(); ++i) {
        const clWatchpoint& w = watchpoints[i];
        clStopEntry entry;
        entry.m_kind = clStopEntryKind::Watchpoint;
        entry.m_index = i;
        entry.m_enabled = w.m_enabled;
        entry.m_first = w.m_first;
        entry.m_last = w.m_last;
        entry.m_access = w.m_kind;
        entry.m_hits = w.m_hits;
        list.push_back(entry);
    }
    const std::vector<clConditionalBreakpoint>& conditions = stops.Conditions();
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const clConditionalBreakpoint& c = conditions[i];
        clStopEntry entry;
        entry.m_kind = clStopEntryKind::Condition;
        entry.m_index = i;
        entry.m_enabled = c.m_enabled;
        // A condition covers one address, so first and last are equal; StoppedTheRun compares
        // m_first with the address of the stop.
        entry.m_first = entry.m_last = c.m_address;
        entry.m_condition = c.m_condition.Text();
        entry.m_hitCount = c.m_hitCount;
        entry.m_hits = c.m_hits;
        list.push_back(entry);
    }
    // Only the first entry that matches is marked: a breakpoint and a condition at one address both match.
    for (clStopEntry& entry : list) {
        // Runs once the list is complete, and at most one entry gets the mark.
        if (StoppedTheRun(sim, entry)) {
            entry.m_stoppedLastRun = true;
            break;
        }
    }
    return list;
}

clChangeHint clDebugSession::AddWatchpoint(const clWatchpoint& watchpoint) {
    // The new watchpoint is captured by reference, so the edit has to run before this call
    // returns.
    return Edit(&clSimulator::EditStops, [&watchpoint](clStops& stops) { stops.AddWatchpoint(watchpoint); });
}

clChangeHint clDebugSession::AddCondition(const clConditionalBreakpoint& condition) {
    return Edit(&clSimulator::EditStops, [&condition](clStops& stops) { stops.AddCondition(condition); });
}

clChangeHint clDebugSession::SetStopEnabled(const clStopEntry& entry, bool enabled) {
    switch (entry.m_kind) {
        case clStopEntryKind::Breakpoint:
            return Edit(&clSimulator::EnableBreakpoint, static_cast<uint16_t>(entry.m_index), enabled);
        case clStopEntryKind::Watchpoint:
            return Edit(&clSimulator::EditStops, [&entry, enabled](clStops& stops) {
                // Copies the whole watchpoint, changes the flag and stores it back, so its range
                // and access kind go through unchanged. The position must come from a current
                // StopList.
                clWatchpoint watchpoint = stops.Watchpoints()[entry.m_index];
                watchpoint.m_enabled = enabled;
                stops.SetWatchpoint(entry.m_index, watchpoint);
            });
        case clStopEntryKind::Condition:
            return Edit(&clSimulator::EditStops, [&entry, enabled](clStops& stops) {
                clConditionalBreakpoint condition = stops.Conditions()[entry.m_index];
                condition.m_enabled = enabled;
                stops.SetCondition(entry.m_index, condition);
            });
    }
    return {};
}

// Takes the address from m_index without looking at the entry's kind, so the caller must pass a
// breakpoint entry.
clChangeHint clDebugSession::ReplaceBreakpoint(const clStopEntry& entry, uint16_t address) {
    const auto old = static_cast<uint16_t>(entry.m_index);
    // The moved breakpoint stays as it was, set or switched off.
    const bool enabled = m_machine->Breakpoints()[old] != 0;
    // Removing comes before enabling so that moving a breakpoint onto its own address keeps it;
    // the other way round would delete it. The state was read above because it is gone after this
    // call. Only the second edit's hint is returned.
    Edit(&clSimulator::RemoveBreakpoint, old);
    return Edit(&clSimulator::EnableBreakpoint, address, enabled);
}

// The kind is not checked: m_index is used as a position among the watchpoints, so an entry of
// another kind would address the wrong one.
clChangeHint clDebugSession::ReplaceWatchpoint(const clStopEntry& entry, const clWatchpoint& watchpoint) {
    return Edit(&clSimulator::EditStops,
                [&entry, &watchpoint](clStops& stops) { stops.SetWatchpoint(entry.m_index, watchpoint); });
}

clChangeHint clDebugSession::ReplaceCondition(const clStopEntry& entry,
                                              const clConditionalBreakpoint& condition) {
    return Edit(&clSimulator::EditStops,
                [&entry, &condition](clStops& stops) { stops.SetCondition(entry.m_index, condition); });
}

clChangeHint clDebugSession::RemoveStop(const clStopEntry& entry) {
    // A breakpoint is removed by address through the machine itself, the other kinds by position
    // through clStops.
    switch (entry.m_kind) {
        case clStopEntryKind::Breakpoint:
            return Edit(&clSimulator::RemoveBreakpoint, static_cast<uint16_t>(entry.m_index));
        case clStopEntryKind::Watchpoint:
            return Edit(&clSimulator::EditStops,
                        [&entry](clStops& stops) { stops.RemoveWatchpoint(entry.m_index); });
        case clStopEntryKind::Condition:
            return Edit(&clSimulator::EditStops,
                        [&entry](clStops& stops) { stops.RemoveCondition(entry.m_index); });
    }
    // Reached only if m_kind holds none of the three kinds; nothing is edited and a default hint
    // is returned.
    return {};
}

clChangeHint clDebugSession::ClearStops() {
    Edit(&clSimulator::ClearBreakpoints);
    // Each loop removes the last element until none is left, so no position is used after it has
    // shifted: three watchpoints go as 2, 1, 0. The hint of ClearBreakpoints is dropped in favour
    // of this one.
    return Edit(&clSimulator::EditStops, [](clStops& stops) {
        while (!stops.Watchpoints().empty()) stops.RemoveWatchpoint(stops.Watchpoints().size() - 1);
        while (!stops.Conditions().empty()) stops.RemoveCondition(stops.Conditions().size() - 1);
    });
}
