/*
 * Copies the simulator's counters into rows that carry their own digit count, so one format serves
 * both widths.
 */
#include "simulator/machine/cl_peripheral_rows.h"

#include <cstdio>

#include "simulator/machine/cl_simulator.h"

std::array<clPeripheralRow, 5> PeripheralRows(const clSimulator& sim) {
    return {{{"Cycle Count", static_cast<uint64_t>(sim.CycleCount()), 8},
             {"Counter", sim.Counter(), 4},
             {"Timer", sim.Timer(), 4},
             {"Timer Ctrl", sim.TimerCtrl(), 4},
             {"Input", sim.Input(), 4}}};
}

std::string PeripheralRowText(const clPeripheralRow& row) {
    char text[64];
    // The width is a minimum: a cycle count above 0xFFFFFFFF prints more than 8 digits instead of
    // being cut.
    std::snprintf(text, sizeof text, "%12s : %0*llX", row.m_name, row.m_digits,
                  static_cast<unsigned long long>(row.m_value));
    return text;
}

std::string PeripheralRowName(const clPeripheralRow& row) {
    char text[32];
    std::snprintf(text, sizeof text, "%12s : ", row.m_name);
    return text;
}
