// The flat profile of a machine: its execution and profile counts summed by routine or by line.
//
// By routine, the ranges run from each label of the loaded source to the next one (an address before
// the first label, or past the program's last byte, starts a range named by its addresses); a machine
// loaded from a HEX file has no labels, and its ranges are blocks of kBlockSize bytes. By line, the
// addresses of one source statement are summed; without a source each executed address is a line of
// its own. Only rows with something counted are listed, in address order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class clSimulator;

enum class clProfileBy { Routine, Line };

struct clProfileRow {
    // By routine: the label, or the range as "0x0100-0x01FF". By line: the label or label+N of the
    // first address, empty when none names it.
    std::string m_name;
    // By line: the instruction at the first address as the listing shows it; empty by routine.
    std::string m_text;
    uint16_t m_first = 0;
    uint16_t m_last = 0;
    // By line: the 1-based source line, 0 without a source.
    int m_sourceLine = 0;
    int64_t m_executions = 0;
    int64_t m_cycles = 0;
    // Calls whose target lies in the range.
    int64_t m_calls = 0;
};

struct clProfileReport {
    static constexpr int kBlockSize = 0x100;

    clProfileBy m_by = clProfileBy::Routine;
    std::vector<clProfileRow> m_rows;
    // Every cycle the profile counted.
    int64_t m_totalCycles = 0;

    // The row's cycles as a percentage of m_totalCycles; 0 when nothing was counted.
    double SharePercent(const clProfileRow& row) const;
};

clProfileReport BuildProfile(const clSimulator& sim, clProfileBy by);
// Hottest first: most cycles, then most executions, then the lower address.
void SortByCycles(std::vector<clProfileRow>& rows);
// "0x%04X".
std::string ProfileAddressText(uint16_t address);
// The rows as comma-separated values with a header line; the share with two decimals.
std::string ProfileCsv(const clProfileReport& report);
