// The stops a load keeps from before it, counted by kind, and how a front end tells of them.
//
// Breakpoints stay at their addresses across a load, and so do watchpoints and conditional breakpoints:
// they may stop the new program anywhere, so the owner says so after loading another program:
//   const std::string notice = report.m_kept.Notice();   // "2 breakpoints kept from before the load"
//   // with other kinds kept: "3 stops kept from before the load: 1 breakpoint, 1 watchpoint, 1 condition"
#pragma once

#include <string>

struct clKeptStops {
    // Breakpoints set, and breakpoints switched off (kept so they can be switched on again).
    int m_breakpoints = 0;
    int m_disabledBreakpoints = 0;
    int m_watchpoints = 0;
    int m_conditions = 0;

    int Total() const { return m_breakpoints + m_disabledBreakpoints + m_watchpoints + m_conditions; }
    // What the owner tells after loading another program: the breakpoints set when they are all that was
    // kept, else every kept stop counted by kind; empty for none.
    std::string Notice() const;
};
