// state FILE: what a machine-state file holds, in a few lines.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_host.h"
#include "cli/cli_output.h"
#include "cli/cli_state.h"
#include "cli/cli_usage.h"
#include "simulator/machine/cl_debug_session.h"
#include "simulator/machine/cl_final_state.h"

namespace {

// " (name)" when the program names address, else nothing.
std::string NameOf(const clSimulator& sim, uint16_t address) {
    const std::string name = sim.Symbols().Describe(address);
    return name.empty() ? std::string() : " (" + name + ")";
}

// Pads to four uppercase digits and adds no prefix, so 0x2A becomes "002A"; callers that want "0x"
// write it themselves.
std::string Hex(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// Starts with a comma because it is appended to a line already begun; only exactly 1 takes the
// singular, so 0 gives ", 0 hits".
std::string Hits(uint32_t hits) {
    return ", " + std::to_string(hits) + (hits == 1 ? " hit" : " hits");
}

// Searches the name table in order; a kind it does not hold yields an empty suffix, which leaves
// the watchpoint line with a bare colon.
const char* WatchSuffix(clWatchKind kind) {
    for (const clWatchKindName& name : kWatchKindNames)
        if (name.m_kind == kind) return name.m_suffix;
    return "";
}

std::string Summary(const clDebugSession& session, const std::string& programPath) {
    const clSimulator& sim = session.Machine();
    std::string text = "program: " + (programPath.empty() ? std::string("(none)") : programPath) + "\n";
    text += FinalStateLine(sim);
    text += "vector base: " + Hex(sim.Registers()[REG_VBASE]) + "\n";
    text += session.RunnerStopText() + "\n";
    text += "trace: " + std::to_string(sim.TraceCount()) + " entries kept of " +
            std::to_string(sim.TraceTotal()) + "\n";
    // The counter is an int because a uint16_t would wrap from 0xFFFF to 0 and never reach a bound
    // of 65536.
    for (int address = 0; address < clSimulator::kMemorySize; ++address) {
        const auto at = static_cast<uint16_t>(address);
        if (sim.Breakpoints()[at])
            text += "breakpoint 0x" + Hex(at) + NameOf(sim, at) + Hits(sim.Stops().BreakpointHits(at)) + "\n";
    }
    // An address the loop above has already printed is skipped, so it cannot appear both with hits
    // and as disabled.
    for (uint16_t at : sim.Stops().DisabledBreakpoints())
        if (!sim.Breakpoints()[at]) text += "breakpoint 0x" + Hex(at) + NameOf(sim, at) + " disabled\n";
    for (const clWatchpoint& w : sim.Stops().Watchpoints()) {
        // The end of the range is printed only when it differs from the start: 0x2000 to 0x200F
        // reads "2000-200F:", a single address "2000:".
        text += "watchpoint " + Hex(w.m_first) + (w.m_last != w.m_first ? "-" + Hex(w.m_last) : "") + ":" +
                WatchSuffix(w.m_kind) + (w.m_enabled ? "" : " disabled") + Hits(w.m_hits) + "\n";
    }
    for (const clConditionalBreakpoint& c : sim.Stops().Conditions()) {
        // A hit count of 0 or 1 adds nothing to the line; 3 adds ", from hit 3".
        text += "condition 0x" + Hex(c.m_address) + NameOf(sim, c.m_address) + ": " + c.m_condition.Text() +
                (c.m_hitCount > 1 ? ", from hit " + std::to_string(c.m_hitCount) : "") +
                (c.m_enabled ? "" : " disabled") + Hits(c.m_hits) + "\n";
    }
    const std::vector<clCallFrame> calls = session.CallStack();
    for (const clCallFrame& frame : calls)
        text += "call 0x" + Hex(frame.m_target) + NameOf(sim, frame.m_target) + " from 0x" +
                Hex(frame.m_site) + "\n";
    return text;
}

}  // namespace

ExitStatus CommandState(const clCliArgs& args) {
    // A lone "-" passes as a file name, since only longer words starting with a dash are refused.
    if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-'))
        return UsageError(args.empty() ? "state needs a machine-state file" : "state takes one file");
    // The session is constructed from host, so host is declared first and destroyed last.
    clCliHost host;
    clDebugSession session(host);
    std::string programPath;
    if (!LoadStateFile(args[0], session, programPath)) return ExitStatus::kFailed;
    return WriteOut(Summary(session, programPath)) ? ExitStatus::kOk : ExitStatus::kFailed;
}
