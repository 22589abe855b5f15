#include "simulator/machine/cl_kept_stops.h"

std::string clKeptStops::Notice() const {
    if (m_breakpoints == 0) return {};
    if (m_breakpoints == 1) return "1 breakpoint kept from before the load";
    return std::to_string(m_breakpoints) + " breakpoints kept from before the load";
}
