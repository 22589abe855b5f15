/*
 * Lays the results out for reading: a heading per program, a line per finished case with details
 * under a failure, then the program's points. The last line counts passes and failures over all
 * programs.
 */
#include <sstream>

#include "cli/cli_test_report.h"

namespace {

// Each line of text after indent.
void Indented(std::ostringstream& out, const std::string& indent, const std::string& text) {
    // getline drops the final line end, so a message ending in one adds no blank line, and empty
    // text writes nothing.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) out << indent << line << '\n';
}

}  // namespace

std::string TextReport(const clTestReport& report) {
    std::ostringstream out;
    const std::vector<clTestCase>& cases = report.m_file.m_cases;
    for (std::size_t p = 0; p < report.m_programs.size(); ++p) {
        out << report.m_programs[p].Path() << '\n';
        long long points = 0;
        long long maxPoints = 0;
        for (std::size_t c = 0; c < cases.size(); ++c) {
            const clCaseResult& result = report.Result(p, c);
            // An unfinished case adds nothing to either sum, so its maximum does not count against
            // the program.
            if (!result.m_finished) continue;
            points += result.m_points;
            maxPoints += result.m_maxPoints;
            out << (result.m_pass ? "  PASS  " : "  FAIL  ") << cases[c].m_name << "  (" << result.m_points
                << '/' << result.m_maxPoints << " points)\n";
            if (result.m_pass) continue;
            Indented(out, "        ", result.FirstFailure());
            if (!result.m_stop.empty()) {
                out << "        stopped: " << result.m_stopDetail << " after " << result.m_steps << " steps, "
                    << result.m_cycles << " cycles\n";
            }
            // Only the first entry has the label; the others get 16 blanks to line up under it.
            for (std::size_t t = 0; t < result.m_trace.size(); ++t)
                out << (t == 0 ? "        trace:  " : "                ") << result.m_trace[t] << '\n';
        }
        out << "  points: " << points << '/' << maxPoints << '\n';
    }
    out << report.Count(true) << " passed, " << report.Count(false) << " failed";
    if (report.m_interrupted) out << " (interrupted)";
    out << '\n';
    return out.str();
}
