/*
 * Writes the results as TAP: the version, the plan, then each program's path as a comment followed
 * by its test points. Diagnostics adds a YAML block straight after a failing point, which is how a
 * TAP reader ties the two together. Strings inside that block go through Quoted, while the
 * one-line names outside it go through Description.
 */
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli_test_report.h"

namespace {

// A YAML double-quoted scalar: JSON's escapes are YAML's.
std::string Quoted(const std::string& text) {
    // The replace handler puts U+FFFD for invalid UTF-8 where dump would otherwise throw, and the
    // indent of -1 keeps the scalar on one line.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A test point's description on its one line: '#' and '\' escaped, control characters as blanks.
std::string Description(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '#' || c == '\\') escaped += '\\';
        escaped += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return escaped;
}

void Diagnostics(std::ostringstream& out, const std::string& program, const clCaseResult& result) {
    out << "  ---\n";
    out << "  message: " << Quoted(result.FirstFailure()) << '\n';
    out << "  severity: fail\n";
    out << "  data:\n";
    out << "    program: " << Quoted(program) << '\n';
    out << "    points: " << result.m_points << '\n';
    out << "    max_points: " << result.m_maxPoints << '\n';
    if (!result.m_stop.empty()) {
        out << "    stop: " << Quoted(result.m_stop) << '\n';
        out << "    stop_detail: " << Quoted(result.m_stopDetail) << '\n';
        out << "    steps: " << result.m_steps << '\n';
        out << "    cycles: " << result.m_cycles << '\n';
    }
    if (!result.m_reason.empty()) out << "    reason: " << Quoted(result.m_reason) << '\n';
    // A key with no items under it would read as null in YAML, so an empty list is left out
    // together with its key.
    if (!result.m_failures.empty()) {
        out << "    failed:\n";
        for (const clExpectFailure& failure : result.m_failures) {
            out << "      - expect: " << Quoted(failure.m_expect) << '\n';
            out << "        message: " << Quoted(failure.Message()) << '\n';
        }
    }
    if (!result.m_trace.empty()) {
        out << "    trace:\n";
        for (const std::string& entry : result.m_trace) out << "      - " << Quoted(entry) << '\n';
    }
    out << "  ...\n";
}

}  // namespace

std::string TapReport(const clTestReport& report) {
    std::ostringstream out;
    const std::vector<clTestCase>& cases = report.m_file.m_cases;
    out << "TAP version 14\n";
    // The plan counts finished cases only and number rises for the same ones: two programs with
    // three cases each and one unfinished give 1..5 and points 1 to 5.
    out << "1.." << report.Count(true) + report.Count(false) << '\n';
    int number = 0;
    for (std::size_t p = 0; p < report.m_programs.size(); ++p) {
        const std::string& program = report.m_programs[p].Path();
        out << "# " << Description(program) << '\n';
        for (std::size_t c = 0; c < cases.size(); ++c) {
            const clCaseResult& result = report.Result(p, c);
            if (!result.m_finished) continue;
            out << (result.m_pass ? "ok " : "not ok ") << ++number << " - " << Description(cases[c].m_name)
                << '\n';
            if (!result.m_pass) Diagnostics(out, program, result);
        }
    }
    if (report.m_interrupted) out << "# interrupted: the cases not listed did not finish\n";
    return out.str();
}
