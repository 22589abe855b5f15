/*
 * Builds the display texts of a stop entry: its kind, place, trigger and hits. The functions only
 * read the entry, and the place also asks the simulator for symbol names.
 */
#include "simulator/machine/cl_stop_entry.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "simulator/machine/cl_simulator.h"

namespace {

// Indexed by the enum's value in StopKindText, so the order must match clStopEntryKind.
const char* const kKindTexts[] = {"Breakpoint", "Watchpoint", "Condition"};

std::string Where(const clSimulator& sim, uint16_t address) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", address);
    const std::string name = sim.Symbols().Describe(address);
    // Address 0x1F gives "001F", or "001F loop" when its description is "loop".
    return name.empty() ? hex : hex + (" " + name);
}

}  // namespace

const char* StopKindText(clStopEntryKind kind) {
    return kKindTexts[static_cast<int>(kind)];
}

std::string StopWhereText(const clStopEntry& entry, const clSimulator& sim) {
    // Only a watchpoint spanning several addresses shows a range; for other kinds m_last is
    // ignored.
    if (entry.m_kind != clStopEntryKind::Watchpoint || entry.m_first == entry.m_last)
        return Where(sim, entry.m_first);
    return Where(sim, entry.m_first) + " - " + Where(sim, entry.m_last);
}

std::string StopWhenText(const clStopEntry& entry) {
    switch (entry.m_kind) {
        case clStopEntryKind::Breakpoint:
            return "reached";
        case clStopEntryKind::Watchpoint: {
            const auto kind =
                std::find_if(std::begin(kWatchKindNames), std::end(kWatchKindNames),
                             [&entry](const clWatchKindName& k) { return k.m_kind == entry.m_access; });
            // An access kind absent from the table gives an empty text.
            return kind == std::end(kWatchKindNames) ? std::string() : kind->m_name;
        }
        case clStopEntryKind::Condition:
            return entry.m_condition;
    }
    return {};
}

std::string StopHitsText(const clStopEntry& entry) {
    std::string hits = std::to_string(entry.m_hits);
    // With 2 hits, an m_hitCount of 5 gives "2 of 5"; 0 or 1 gives "2".
    if (entry.m_kind == clStopEntryKind::Condition && entry.m_hitCount > 1)
        hits += " of " + std::to_string(entry.m_hitCount);
    return hits;
}
