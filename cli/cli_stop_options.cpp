/*
 * Handles the watch and conditional stops in three stages that must run in order. The parsers
 * check one option's text and queue it in the pending lists of clExecOptions, ResolveStopOptions
 * turns the queued address texts into numbers, and AddStopOptions hands the resolved lists to the
 * session. An option still pending at that last stage is left out without a word. An empty
 * returned string means success; anything else is the message to show.
 */
#include "cli/cli_stop_options.h"

#include <cctype>

#include "cli/cli_address.h"
#include "cli/cli_options.h"
#include "simulator/machine/cl_debug_session.h"

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative values, which a plain char above 0x7F can be, hence the
    // unsigned cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

std::string ParseWatchOption(std::string_view text, clExecOptions& options) {
    clWatchOption watch{{}, clWatchKind::Write};
    std::string_view range = text;
    // A000-A0FF:RW splits at the last colon into the range A000-A0FF and the suffix rw; without a
    // colon the whole text is the range and the kind stays Write.
    const std::size_t colon = text.rfind(':');
    if (colon != std::string_view::npos) {
        range = text.substr(0, colon);
        const std::string suffix = Lower(text.substr(colon + 1));
        bool known = false;
        for (const clWatchKindName& kind : kWatchKindNames) {
            if (suffix == kind.m_suffix) {
                watch.m_kind = kind.m_kind;
                known = true;
            }
        }
        if (!known) return "--watch '" + std::string(text) + "': the kind after ':' is r, w or rw";
    }
    if (!SplitAddressRange(range, watch.m_range))
        return "--watch needs ADDR or ADDR-END, not '" + std::string(text) + "'";
    options.m_pendingWatches.push_back(watch);
    return {};
}

std::string ParseBreakIfOption(std::string_view text, clExecOptions& options) {
    const std::size_t colon = text.find(':');
    // The first colon divides, so 0010:R0 == 0x10 gives the address 0010 and the condition R0 ==
    // 0x10; a leading colon would leave the address empty.
    if (colon == std::string_view::npos || colon == 0)
        return "--break-if needs ADDR:CONDITION, not '" + std::string(text) + "'";
    clBreakIfOption breakIf{std::string(text.substr(0, colon)), {}};
    const std::string error = ParseCondition(text.substr(colon + 1), breakIf.m_condition);
    if (!error.empty()) return "--break-if '" + std::string(text) + "': " + error;
    options.m_pendingBreakIfs.push_back(breakIf);
    return {};
}

std::string ResolveStopOptions(clExecOptions& options, const clProgramSymbols* symbols) {
    for (const clWatchOption& watch : options.m_pendingWatches) {
        clWatchpoint watchpoint;
        watchpoint.m_kind = watch.m_kind;
        const std::string error =
            ResolveAddressRange("--watch", watch.m_range, symbols, watchpoint.m_first, watchpoint.m_last);
        if (!error.empty()) return error;
        options.m_watchpoints.push_back(watchpoint);
    }
    // Cleared only when all have resolved, so a later call adds none twice; after an error the
    // options are half resolved and not fit for use.
    options.m_pendingWatches.clear();
    for (const clBreakIfOption& breakIf : options.m_pendingBreakIfs) {
        clConditionalBreakpoint breakpoint;
        breakpoint.m_condition = breakIf.m_condition;
        const std::string error =
            ResolveAddressText("--break-if", breakIf.m_address, symbols, breakpoint.m_address);
        if (!error.empty()) return error;
        options.m_conditions.push_back(breakpoint);
    }
    options.m_pendingBreakIfs.clear();
    return {};
}

void AddStopOptions(const clExecOptions& options, clDebugSession& session) {
    for (uint16_t address : options.m_breakpoints)
        session.Edit(&clSimulator::EnableBreakpoint, address, true);
    for (const clWatchpoint& watchpoint : options.m_watchpoints) session.AddWatchpoint(watchpoint);
    for (const clConditionalBreakpoint& condition : options.m_conditions) session.AddCondition(condition);
}
