// One entry of a session's stop list (clDebugSession::StopList): a breakpoint, a watchpoint or a
// conditional breakpoint, with the texts the Breakpoints window shows in its columns:
//   kind "Breakpoint"   where "0010 loop"             when "reached"       hits "3"
//   kind "Watchpoint"   where "A000 buf - A00F buf+F" when "write"         hits "0"
//   kind "Condition"    where "0010 loop"             when "R0 == 0x10"    hits "2 of 5"
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "simulator/machine/cl_stops.h"

class clSimulator;

enum class clStopEntryKind : uint8_t { Breakpoint, Watchpoint, Condition };

struct clStopEntry {
    clStopEntryKind m_kind = clStopEntryKind::Breakpoint;
    // A breakpoint's address; a watchpoint's or a condition's index in the machine's list of its kind.
    std::size_t m_index = 0;
    bool m_enabled = true;
    // The address (a watchpoint's range: m_first..m_last).
    uint16_t m_first = 0;
    uint16_t m_last = 0;
    // A watchpoint's access.
    clWatchKind m_access = clWatchKind::Write;
    // A condition's text and the hit from which it stops (0 and 1: the first).
    std::string m_condition;
    uint32_t m_hitCount = 0;
    // Times a run forwards reached it since the last reset or edit.
    uint32_t m_hits = 0;
    // It stopped the last run and has not been edited since.
    bool m_stoppedLastRun = false;
};

// "Breakpoint", "Watchpoint" or "Condition".
const char* StopKindText(clStopEntryKind kind);
// The address with the program's name for it when it has one ("0010 loop"); a range as "A000 - A00F".
std::string StopWhereText(const clStopEntry& entry, const clSimulator& sim);
// "reached", the watchpoint's access ("write", "read", "read or write") or the condition's text.
std::string StopWhenText(const clStopEntry& entry);
// "3", or "2 of 5" for a condition that stops from its fifth hit.
std::string StopHitsText(const clStopEntry& entry);
