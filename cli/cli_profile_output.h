// The profile command's report: the flat profile of a machine as text, CSV or JSON.
//
// The text holds a heading with the instructions and the cycles counted, the routines by share of
// cycles (executions, cycles, calls) and then the hottest lines; CSV holds one table, the routines or
// the lines; JSON an object with "routines" and "lines" arrays. Tables list at most m_top rows, hottest
// first.
#pragma once

#include <optional>
#include <string>

#include "simulator/machine/profile_report.h"

class clSimulator;

enum class clProfileFormat { Text, Csv, Json };

struct clProfileOutputOptions {
    clProfileFormat m_format = clProfileFormat::Text;
    // The one table to print; both (CSV: the routines) when not set.
    std::optional<clProfileBy> m_by;
    long long m_top = 10;
};

std::string ProfileOutput(const clSimulator& sim, const clProfileOutputOptions& options);
