/*
 * Picks between a short sentence, when enabled breakpoints are all there is, and a total followed
 * by each kind present.
 */
#include "simulator/machine/cl_kept_stops.h"

namespace {

// "1 breakpoint", "2 breakpoints".
std::string Counted(int count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

std::string clKeptStops::Notice() const {
    const int total = Total();
    if (total == 0) return {};
    // A single disabled breakpoint gives total 1 against m_breakpoints 0, so it takes the long
    // form: "1 stop kept from before the load: 1 disabled breakpoint".
    if (total == m_breakpoints) return Counted(m_breakpoints, "breakpoint") + " kept from before the load";
    const struct {
        int count;
        const char* noun;
    } kinds[] = {{m_breakpoints, "breakpoint"},
                 {m_disabledBreakpoints, "disabled breakpoint"},
                 {m_watchpoints, "watchpoint"},
                 {m_conditions, "condition"}};
    std::string named;
    for (const auto& kind : kinds) {
        if (kind.count == 0) continue;
        named += (named.empty() ? "" : ", ") + Counted(kind.count, kind.noun);
    }
    return Counted(total, "stop") + " kept from before the load: " + named;
}
