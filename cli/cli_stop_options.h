// The --watch and --break-if options of run: watchpoints and conditional breakpoints.
//
// --watch ADDR[-END][:r|:w|:rw] (write by default) and --break-if ADDR:CONDITION (cl_condition.h) are
// checked when they are read; their addresses, which may be names of a source program, wait with the
// other addresses (cli_address.h) and ResolveStopOptions then moves them into clExecOptions::m_watchpoints
// and m_conditions. AddStopOptions adds them, and the --break breakpoints, to the session's machine.
#pragma once

#include <string>
#include <string_view>

class clDebugSession;
class clProgramSymbols;
struct clExecOptions;

std::string ParseWatchOption(std::string_view text, clExecOptions& options);
std::string ParseBreakIfOption(std::string_view text, clExecOptions& options);

// Resolves the waiting --watch and --break-if addresses; stops at the first error.
std::string ResolveStopOptions(clExecOptions& options, const clProgramSymbols* symbols);

// A machine from a state keeps its own stops; the options add to them.
void AddStopOptions(const clExecOptions& options, clDebugSession& session);
