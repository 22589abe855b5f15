// Watchpoints and conditional breakpoints: what stops a run besides the breakpoint bytes.
//
// The machine holds one clStops (clSimulator::m_stops). Its owner adds, replaces, enables and removes
// entries; after each step of a run the machine asks AfterStep, which looks at the breakpoint byte at
// the new PC, at the step's bus log for watchpoints, and at the conditional breakpoints of the new PC.
// While no watchpoint or conditional breakpoint is enabled, Armed() is false and a run tests the
// breakpoint byte alone. AfterStep is the one stop test, for a step done forwards or undone backwards.
//
// Hit counts, for the Breakpoints window: each breakpoint byte (by address), watchpoint and conditional
// breakpoint counts the times a run forwards reached it; going back counts nothing, so the counts are of
// the stops met going forwards (a run back that stops at a conditional breakpoint compares its hit
// count with the hits counted forwards). A reset clears them; an added or replaced entry starts at 0.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/emulator/emu_mem_access.h"
#include "simulator/machine/cl_condition.h"

class clSimulator;

enum class clWatchKind : uint8_t { Read = 1, Write = 2, Either = 3 };

// Each kind as the runner's --watch suffix and as the desktop program's word, the default first.
struct clWatchKindName {
    clWatchKind m_kind;
    const char* m_suffix;
    const char* m_name;
};
inline constexpr clWatchKindName kWatchKindNames[] = {
    {clWatchKind::Write, "w", "write"},
    {clWatchKind::Read, "r", "read"},
    {clWatchKind::Either, "rw", "read or write"},
};

// Stops a run after an instruction whose logged accesses of its kind touch m_first..m_last (inclusive).
struct clWatchpoint {
    uint16_t m_first = 0;
    uint16_t m_last = 0;
    clWatchKind m_kind = clWatchKind::Write;
    bool m_enabled = true;
    // Steps going forwards whose log touched it since the last reset or edit.
    uint32_t m_hits = 0;

    // Whether a logged access of that kind falls inside the range. An access counts at the address its
    // log entry names: a word read logged at A004 is outside a range A005-A005.
    bool Touches(const clBusAccess& access) const;
};

// Stops a run when PC reaches m_address and m_condition holds, from the m_hitCount-th such time on.
struct clConditionalBreakpoint {
    uint16_t m_address = 0;
    clCondition m_condition;
    // Stop only once the condition has held here this many times; 0 and 1 stop the first time.
    uint32_t m_hitCount = 0;
    bool m_enabled = true;
    // Times the condition has held here going forwards since the last reset or edit.
    uint32_t m_hits = 0;
};

// Why a run stops after a step; empty when it goes on.
struct clStopCause {
    // The logged access that touched a watchpoint, and the index of the first watchpoint it touched.
    std::optional<clBusAccess> m_watch;
    int m_watchIndex = -1;
    // The index of the first conditional breakpoint that stops the run at the new PC, or -1.
    int m_condition = -1;
    // A breakpoint byte, or a conditional breakpoint whose condition holds, at the new PC.
    bool m_breakpoint = false;

    explicit operator bool() const { return m_watch.has_value() || m_breakpoint; }
};

// "WATCHPOINT Wr.B@A005": the trace entry of a stop by a watchpoint.
std::string WatchpointTraceText(const clBusAccess& hit);
// "CONDITION R0 == 0x10": the trace entry of a stop by a conditional breakpoint, before "BREAKPOINT".
std::string ConditionTraceText(const clConditionalBreakpoint& breakpoint);

class clStops {
public:
    // True while an enabled watchpoint or conditional breakpoint exists.
    bool Armed() const { return m_armed; }

    // The stop test after a step: the breakpoint byte at the new PC, the watchpoints against log (the
    // step's bus log), the conditional breakpoints at the new PC. Going forwards it counts the hits of
    // each; forwards false (a step undone) counts none.
    clStopCause AfterStep(const clSimulator& sim, const clMemAccess& log, bool forwards = true);

    const std::vector<clWatchpoint>& Watchpoints() const { return m_watchpoints; }
    void AddWatchpoint(const clWatchpoint& watchpoint);
    void SetWatchpoint(std::size_t index, const clWatchpoint& watchpoint);
    void RemoveWatchpoint(std::size_t index);

    const std::vector<clConditionalBreakpoint>& Conditions() const { return m_conditions; }
    // The hit counter of an added or replaced entry starts at 0.
    void AddCondition(const clConditionalBreakpoint& breakpoint);
    void SetCondition(std::size_t index, const clConditionalBreakpoint& breakpoint);
    void RemoveCondition(std::size_t index);
    // Every hit counter := 0 (a reset of the machine).
    void ClearHits();
    // Times a run forwards reached the breakpoint byte at address (and stopped there).
    uint32_t BreakpointHits(uint16_t address) const;
    void CountBreakpointHit(uint16_t address);

    // Breakpoints switched off by the user: their bytes are clear, and they are kept here so they can be
    // switched on again. An address whose byte is set again (a view toggled it) counts as enabled.
    const std::vector<uint16_t>& DisabledBreakpoints() const { return m_disabledBreakpoints; }
    // Sets or clears the breakpoint byte at address and keeps a cleared one as disabled.
    void EnableBreakpoint(uint8_t* breakpoints, uint16_t address, bool enabled);
    // Clears the breakpoint byte at address and forgets it as a disabled breakpoint, and its hits.
    void RemoveBreakpoint(uint8_t* breakpoints, uint16_t address);
    // The hits of the breakpoint bytes that have any, by address.
    const std::map<uint16_t, uint32_t>& BreakpointHitCounts() const { return m_breakpointHits; }
    // A whole set as a machine-state file keeps it, hit counts included.
    static clStops Restored(std::vector<clWatchpoint> watchpoints,
                            std::vector<clConditionalBreakpoint> conditions, std::vector<uint16_t> disabled,
                            std::map<uint16_t, uint32_t> breakpointHits);
    // Forgets every breakpoint's hits (all breakpoints were cleared).
    void ClearBreakpointHits() { m_breakpointHits.clear(); }

private:
    void Rearm();

    std::vector<clWatchpoint> m_watchpoints;
    std::vector<clConditionalBreakpoint> m_conditions;
    std::vector<uint16_t> m_disabledBreakpoints;
    // Hits of the breakpoint bytes that have any; a stop is rare, so a map costs a run nothing.
    std::map<uint16_t, uint32_t> m_breakpointHits;
    bool m_armed = false;
};
