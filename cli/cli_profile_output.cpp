/*
 * Turns a simulator's profile into one string for the profile command. ProfileOutput decides from
 * the options which tables are wanted; for each, Hottest builds a report, sorts it and cuts it to
 * the row limit, and a function for the chosen format renders the rows. The text tables go through
 * Format, with column widths that follow their heading lines.
 */
#include "cli/cli_profile_output.h"

#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "simulator/machine/cl_simulator.h"

namespace {

// The hottest rows of by, at most top of them.
clProfileReport Hottest(const clSimulator& sim, clProfileBy by, long long top) {
    clProfileReport report = BuildProfile(sim, by);
    SortByCycles(report.m_rows);
    // Cut after sorting, so the rows dropped are those with the fewest cycles. top must not be
    // negative, since the cast would make it a huge size.
    if (static_cast<long long>(report.m_rows.size()) > top)
        report.m_rows.resize(static_cast<std::size_t>(top));
    return report;
}

// The format arrives as a parameter, so each caller has to match the types itself: strings as
// c_str(), 64-bit counters with PRId64 or PRIu64.
std::string Format(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string RoutineText(const clProfileReport& report) {
    std::string text =
        "Routines by share of cycles:\n   share       cycles   executions      calls  routine\n";
    for (const clProfileRow& row : report.m_rows) {
        const std::string range = ProfileAddressText(row.m_first) + "-" + ProfileAddressText(row.m_last);
        // A range without a label is named by its addresses already.
        const std::string name = row.m_name == range ? range : row.m_name + " (" + range + ")";
        // A share of 12.5 prints as 12.50% padded to eight characters, the width of the heading's
        // first column.
        text += Format("%7.2f%% %12" PRId64 " %12" PRId64 " %10" PRId64 "  %s\n", report.SharePercent(row),
                       row.m_cycles, row.m_executions, row.m_calls, name.c_str());
    }
    return text;
}

std::string LineText(const clProfileReport& report) {
    std::string text =
        "Hottest lines:\n   share       cycles   executions   line  address  label             instruction\n";
    for (const clProfileRow& row : report.m_rows) {
        // A row without a source line has 0 or less here and shows a dash; LineJson gives null for
        // it.
        const std::string line = row.m_sourceLine > 0 ? std::to_string(row.m_sourceLine) : "-";
        text += Format("%7.2f%% %12" PRId64 " %12" PRId64 " %6s  %s   %-16s  %s\n", report.SharePercent(row),
                       row.m_cycles, row.m_executions, line.c_str(), ProfileAddressText(row.m_first).c_str(),
                       row.m_name.c_str(), row.m_text.c_str());
    }
    return text;
}

nlohmann::json RoutineJson(const clProfileReport& report) {
    nlohmann::json rows = nlohmann::json::array();
    for (const clProfileRow& row : report.m_rows) {
        rows.push_back({{"name", row.m_name},
                        {"first", ProfileAddressText(row.m_first)},
                        {"last", ProfileAddressText(row.m_last)},
                        {"executions", row.m_executions},
                        {"cycles", row.m_cycles},
                        {"share", report.SharePercent(row)},
                        {"calls", row.m_calls}});
    }
    return rows;
}

nlohmann::json LineJson(const clProfileReport& report) {
    nlohmann::json rows = nlohmann::json::array();
    for (const clProfileRow& row : report.m_rows) {
        // Both branches are wrapped as json because the conditional needs one type; a
        // default-constructed json is null.
        rows.push_back({{"line", row.m_sourceLine > 0 ? nlohmann::json(row.m_sourceLine) : nlohmann::json()},
                        {"address", ProfileAddressText(row.m_first)},
                        {"label", row.m_name},
                        {"instruction", row.m_text},
                        {"executions", row.m_executions},
                        {"cycles", row.m_cycles},
                        {"share", report.SharePercent(row)}});
    }
    return rows;
}

}  // namespace

std::string ProfileOutput(const clSimulator& sim, const clProfileOutputOptions& options) {
    const bool routines = !options.m_by || *options.m_by == clProfileBy::Routine;
    const bool lines = !options.m_by || *options.m_by == clProfileBy::Line;
    // Unsigned 64-bit to match PRIu64 in the text heading below.
    const auto instructions = static_cast<uint64_t>(sim.InstructionCount());
    const auto cycles = static_cast<uint64_t>(sim.CycleCount());
    switch (options.m_format) {
        case clProfileFormat::Csv:
            return ProfileCsv(
                Hottest(sim, routines ? clProfileBy::Routine : clProfileBy::Line, options.m_top));
        case clProfileFormat::Json: {
            // nlohmann::json sorts its keys, so the output has cycles before instructions and
            // lines before routines, whatever the order of insertion here.
            nlohmann::json json = {{"instructions", instructions}, {"cycles", cycles}};
            // The limit applies to each table by itself: with m_top 10 there can be 10 routines
            // and 10 lines.
            if (routines) json["routines"] = RoutineJson(Hottest(sim, clProfileBy::Routine, options.m_top));
            if (lines) json["lines"] = LineJson(Hottest(sim, clProfileBy::Line, options.m_top));
            return json.dump(2) + "\n";
        }
        case clProfileFormat::Text:
            break;
    }
    std::string text =
        Format("Profile: %" PRIu64 " instructions, %" PRIu64 " cycles\n", instructions, cycles);
    if (routines) text += "\n" + RoutineText(Hottest(sim, clProfileBy::Routine, options.m_top));
    if (lines) text += "\n" + LineText(Hottest(sim, clProfileBy::Line, options.m_top));
    return text;
}
