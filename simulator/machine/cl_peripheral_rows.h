// The peripheral block's counters as the peripherals view shows them, one row each:
//   " Cycle Count : 0000001C", "     Counter : 001C", "       Timer : FFE4", "  Timer Ctrl : 0000",
//   "       Input : FFFF"
// (the desktop draws the input word as its joystick and switches, after the row's name).
#pragma once

#include <array>
#include <cstdint>
#include <string>

class clSimulator;

struct clPeripheralRow {
    const char* m_name;
    uint64_t m_value;
    // Hexadecimal digits of the value: 8 for the cycle count, 4 for the words.
    int m_digits;
};

// Cycle Count, Counter, Timer, Timer Ctrl, Input.
std::array<clPeripheralRow, 5> PeripheralRows(const clSimulator& sim);
// The row's name right-aligned in 12 columns, " : " and the value ("%12s : %04X").
std::string PeripheralRowText(const clPeripheralRow& row);
// The name part alone ("%12s : "), for a row whose value is drawn otherwise.
std::string PeripheralRowName(const clPeripheralRow& row);
