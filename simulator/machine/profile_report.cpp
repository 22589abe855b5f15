/*
 * Sums the simulator's per-address counters into rows and formats them as CSV. BuildProfile hands
 * the work to ByRoutine, which walks the address ranges from RoutineStarts, or to ByLine, which
 * groups addresses by source statement. It then totals the cycles that SharePercent divides by, so
 * shares are meaningful only on a report that BuildProfile has filled. SortByCycles can reorder
 * the rows before ProfileCsv writes them, since the CSV follows whatever order they are in.
 */
#include "simulator/machine/profile_report.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>

#include "simulator/machine/cl_simulator.h"

namespace {

// Where the listing's prefix of address and bytes ends and the instruction begins.
constexpr std::size_t kListingTextStart = 19;

std::string RangeName(int first, int last) {
    return ProfileAddressText(static_cast<uint16_t>(first)) + "-" +
           ProfileAddressText(static_cast<uint16_t>(last));
}

// The first address of each routine: every label, and the first address after the program's bytes so
// that what runs past the program is not counted to its last routine.
std::vector<int> RoutineStarts(const clSimulator& sim) {
    // The set sorts the addresses and drops duplicates, such as two labels on one address;
    // ByRoutine relies on ascending, distinct starts.
    std::set<int> starts;
    const clProgramSymbols& symbols = sim.Symbols();
    if (symbols.Empty()) {
        for (int address = 0; address < clSimulator::kMemorySize; address += clProfileReport::kBlockSize)
            starts.insert(address);
        return {starts.begin(), starts.end()};
    }
    // Starting at 0 makes the ranges cover all of memory, including what lies before the first
    // label.
    starts.insert(0);
    for (const auto& [address, name] : symbols.LabelsByAddress()) starts.insert(address);
    if (!symbols.Lines().empty()) {
        const clAsmLine& last = std::prev(symbols.Lines().end())->second;
        // The end is exclusive: a last statement of 3 bytes at 0x0200 gives 0x0203, the first
        // address after it.
        const int end = last.m_address + last.m_size;
        // A program that reaches the top of memory has no address after it, and so no extra range.
        if (end < clSimulator::kMemorySize) starts.insert(end);
    }
    return {starts.begin(), starts.end()};
}

std::vector<clProfileRow> ByRoutine(const clSimulator& sim) {
    const std::vector<int> starts = RoutineStarts(sim);
    std::vector<clProfileRow> rows;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int first = starts[i];
        // A range ends just before the next start, and the last one ends with memory. Starts
        // 0x0000 and 0x0100 give 0x0000-0x00FF and 0x0100-0xFFFF when memory is 64 KiB.
        const int last = i + 1 < starts.size() ? starts[i + 1] - 1 : clSimulator::kMemorySize - 1;
        clProfileRow row;
        for (int address = first; address <= last; ++address) {
            row.m_executions += sim.ExecCounts()[address];
            row.m_cycles += sim.Profile().m_cycles[address];
            row.m_calls += sim.Profile().m_calls[address];
        }
        if (row.m_executions == 0 && row.m_cycles == 0 && row.m_calls == 0) continue;
        const std::vector<std::string> labels = sim.Symbols().LabelsAt(static_cast<uint16_t>(first));
        // Where several labels share the address, the first one returned names the row; a range
        // that starts without a label is named by its bounds.
        row.m_name = labels.empty() ? RangeName(first, last) : labels.front();
        row.m_first = static_cast<uint16_t>(first);
        row.m_last = static_cast<uint16_t>(last);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string InstructionText(const clSimulator& sim, uint16_t address) {
    const int32_t line = sim.ListingIndex()[address];
    // A negative index means that the address has no listing line, so the row keeps an empty text.
    if (line < 0) return {};
    std::string text = sim.Listing()[line].Text();
    // A text shorter than the prefix becomes empty.
    text.erase(0, std::min(text.size(), kListingTextStart));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::vector<clProfileRow> ByLine(const clSimulator& sim) {
    // Keyed by the source line, or by the address itself (as a negative key) outside every statement.
    std::map<long long, clProfileRow> lines;
    for (int address = 0; address < clSimulator::kMemorySize; ++address) {
        const int64_t executions = sim.ExecCounts()[address];
        const int64_t cycles = sim.Profile().m_cycles[address];
        if (executions == 0 && cycles == 0) continue;
        const auto at = static_cast<uint16_t>(address);
        const int sourceLine = sim.Symbols().LineOf(at);
        // Source lines are positive, so the keys below zero cannot collide with them: address 0
        // gets -1 and address 0xFFFF gets -65536.
        const long long key = sourceLine > 0 ? sourceLine : -1LL - address;
        auto [it, added] = lines.try_emplace(key);
        clProfileRow& row = it->second;
        // Addresses are visited in ascending order, so the first counted address of a statement
        // fixes the row's name and text, and later ones only extend m_last and add to the sums.
        if (added) {
            row.m_first = at;
            row.m_sourceLine = sourceLine;
            row.m_name = sim.Symbols().Describe(at);
            row.m_text = InstructionText(sim, at);
        }
        row.m_last = at;
        row.m_executions += executions;
        row.m_cycles += cycles;
        row.m_calls += sim.Profile().m_calls[address];
    }
    std::vector<clProfileRow> rows;
    for (auto& [key, row] : lines) rows.push_back(std::move(row));
    // The map is ordered by key, which puts the negative keys first and in descending address
    // order, so address order has to be restored here. Each address belongs to one row, so no two
    // rows share m_first.
    std::sort(rows.begin(), rows.end(),
              [](const clProfileRow& a, const clProfileRow& b) { return a.m_first < b.m_first; });
    return rows;
}

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled: a"b is written as "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

double clProfileReport::SharePercent(const clProfileRow& row) const {
    // Avoids dividing by zero when no cycle was counted. Otherwise 25 cycles out of 200 give 12.5.
    if (m_totalCycles == 0) return 0.0;
    return 100.0 * static_cast<double>(row.m_cycles) / static_cast<double>(m_totalCycles);
}

clProfileReport BuildProfile(const clSimulator& sim, clProfileBy by) {
    clProfileReport report;
    report.m_by = by;
    report.m_rows = by == clProfileBy::Routine ? ByRoutine(sim) : ByLine(sim);
    // The total is taken over memory rather than over the rows, so it is the same for both
    // groupings.
    for (int address = 0; address < clSimulator::kMemorySize; ++address)
        report.m_totalCycles += sim.Profile().m_cycles[address];
    return report;
}

void SortByCycles(std::vector<clProfileRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const clProfileRow& a, const clProfileRow& b) {
        if (a.m_cycles != b.m_cycles) return a.m_cycles > b.m_cycles;
        if (a.m_executions != b.m_executions) return a.m_executions > b.m_executions;
        // Rows that tie on both counts fall back to the address, which makes the order independent
        // of the one they came in.
        return a.m_first < b.m_first;
    });
}

std::string ProfileAddressText(uint16_t address) {
    // Four hexadecimal digits hold any 16-bit address, so the text needs 6 characters and its
    // terminator.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", address);
    return text;
}

std::string ProfileCsv(const clProfileReport& report) {
    const bool byRoutine = report.m_by == clProfileBy::Routine;
    // The headers must keep the same columns, in the same order, as the two branches below. Only
    // the routine form has a calls column.
    std::string csv = byRoutine ? "routine,first,last,executions,cycles,share,calls\n"
                                : "line,address,label,instruction,executions,cycles,share\n";
    for (const clProfileRow& row : report.m_rows) {
        char share[32];
        std::snprintf(share, sizeof share, "%.2f", report.SharePercent(row));
        if (byRoutine) {
            csv += CsvField(row.m_name) + "," + ProfileAddressText(row.m_first) + "," +
                   ProfileAddressText(row.m_last) + "," + std::to_string(row.m_executions) + "," +
                   std::to_string(row.m_cycles) + "," + share + "," + std::to_string(row.m_calls) + "\n";
        } else {
            // A row without a source line leaves this field empty instead of writing 0.
            csv += (row.m_sourceLine > 0 ? std::to_string(row.m_sourceLine) : std::string()) + "," +
                   ProfileAddressText(row.m_first) + "," + CsvField(row.m_name) + "," + CsvField(row.m_text) +
                   "," + std::to_string(row.m_executions) + "," + std::to_string(row.m_cycles) + "," + share +
                   "\n";
        }
    }
    return csv;
}
