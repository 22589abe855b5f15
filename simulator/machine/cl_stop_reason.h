// Why the last run, step or run back ended, and its texts for the runner and the desktop program.
//
// The machine records a clStopReason each time RunSlice ends a run, a single Step ends and RunBackSlice
// ends a run back (clSimulator::StopReason). The reasons the machine cannot see (a step limit, Ctrl+C)
// are set by the owner with clSimulator::SetStopReason after it halts. One table, kStopKindNames, holds
// each kind's runner word and desktop wording, from which RunnerStopText and DesktopStopText make:
//   runner:  "stopped: breakpoint 0x0010 (done)"   desktop: "Stopped at breakpoint 0x0010 (done)"
//            "stopped: watchpoint Wr.B@A005"                "Stopped by watchpoint Wr.B@A005"
//            "stopped: condition R0 == 0x10 at 0x0010"      "Stopped by condition R0 == 0x10 at 0x0010"
//            "stopped: invalid_pc 0x9000"                   "No instruction at 0x9000"
//            "stopped: violation Wr.B@9000"                 "Access violation Wr.B@9000"
//            "stopped: step_limit", "stopped: halted", "stopped: interrupted"
// The label part, " (done)", appears only when the loaded source names the address.
#pragma once

#include <cstdint>
#include <string>

#include "model/emulator/emu_mem_access.h"

enum class clStopKind : uint8_t {
    // Nothing has stopped yet since the machine was made.
    None,
    // A breakpoint byte at the new PC.
    Breakpoint,
    // A watchpoint of m_stops touched by the step's bus log (m_access, m_entry).
    Watchpoint,
    // A conditional breakpoint of m_stops at the new PC (m_condition, m_entry).
    Condition,
    // The steps asked for are done: a single Step, the runner's --max-steps or step --count, or a run back
    // that reached the oldest step the history keeps. Set by the owner but for Step and run back.
    StepLimit,
    // PC has no listing line; nothing executed.
    InvalidPc,
    // An access to an invalid region whose break flag is set (m_access).
    Violation,
    // Halt ended the run, or the owner ended a run back early.
    Halted,
    // Ctrl+C in the runner; set by the owner.
    Interrupted,
    // The run reached its goal (clRunGoal): Step Over, Step Out, Run to Cursor of the desktop program.
    Goal,
};

struct clStopReason {
    clStopKind m_kind = clStopKind::None;
    // PC where it stopped: the breakpoint, the condition's address, the address without an instruction,
    // the goal.
    uint16_t m_address = 0;
    // Watchpoint: the access that touched it; Violation: the first breaking access.
    clBusAccess m_access = {};
    // Watchpoint or Condition: the index of the entry in m_stops' list; -1 otherwise.
    int m_entry = -1;
    // Condition: its text.
    std::string m_condition;
    // The label naming m_address in the loaded source (the first in name order); empty when none does.
    std::string m_label;
};

// Each kind's word after "stopped: " in the runner's --why line, and the start of the desktop's text.
struct clStopKindName {
    clStopKind m_kind;
    const char* m_word;
    const char* m_desktop;
};
// clang-format off
inline constexpr clStopKindName kStopKindNames[] = {
    {clStopKind::None,        "none",        "Not run yet"},
    {clStopKind::Breakpoint,  "breakpoint",  "Stopped at breakpoint"},
    {clStopKind::Watchpoint,  "watchpoint",  "Stopped by watchpoint"},
    {clStopKind::Condition,   "condition",   "Stopped by condition"},
    {clStopKind::StepLimit,   "step_limit",  "Stopped at the step limit"},
    {clStopKind::InvalidPc,   "invalid_pc",  "No instruction at"},
    {clStopKind::Violation,   "violation",   "Access violation"},
    {clStopKind::Halted,      "halted",      "Halted"},
    {clStopKind::Interrupted, "interrupted", "Interrupted"},
    {clStopKind::Goal,        "goal",        "Reached"},
};
// clang-format on

// "stopped: breakpoint 0x0010 (done)": the runner's --why line, without its line end.
std::string RunnerStopText(const clStopReason& reason);
// "Stopped at breakpoint 0x0010 (done)": the desktop's run-pane text, before the instruction count.
std::string DesktopStopText(const clStopReason& reason);
// "Wr.B@A005": an access as the WATCHPOINT trace entry and the stop texts show it.
std::string AccessText(const clBusAccess& access);
