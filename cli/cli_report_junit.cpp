/*
 * Turns the finished case results into one XML string, a suite for each program in report order.
 * The loop over programs reads its results twice: first to add up the counts and points that the
 * opening tag and the properties need, then to write the cases. Names and messages pass through
 * Xml exactly once on their way out, and FailureText builds the longer body that a failing case
 * carries.
 */
#include <sstream>

#include "cli/cli_test_report.h"

namespace {

// Text for an attribute or an element: valid UTF-8, the markup characters as entities, and the control
// characters that XML 1.0 cannot hold as blanks (a line end stays in element text).
std::string Xml(const std::string& text, bool attribute) {
    std::string escaped;
    // The bytes walked are those of the repaired copy, so the switch sees only complete sequences,
    // and none of the characters it replaces can occur inside a multi-byte one, whose bytes are
    // all 0x80 or above.
    for (const char c : ValidUtf8(text)) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            case '\n':
                // An XML parser turns a literal line end in an attribute value into a space, so it
                // goes out as a character reference there.
                escaped += attribute ? "&#10;" : "\n";
                break;
            case '\t':
                escaped += attribute ? "&#9;" : "\t";
                break;
            default:
                // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a
                // control character without the cast.
                escaped += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
        }
    }
    return escaped;
}

// The failure element's text: the failed expectations, the stop and the last trace entries.
std::string FailureText(const clCaseResult& result) {
    std::ostringstream text;
    if (!result.m_reason.empty()) text << result.m_reason << '\n';
    for (const clExpectFailure& failure : result.m_failures) text << failure.Message() << '\n';
    if (!result.m_stop.empty()) {
        text << "stopped: " << result.m_stopDetail << " after " << result.m_steps << " steps, "
             << result.m_cycles << " cycles\n";
    }
    for (const std::string& entry : result.m_trace) text << "trace: " << entry << '\n';
    return text.str();
}

}  // namespace

std::string JunitReport(const clTestReport& report) {
    const std::vector<clTestCase>& cases = report.m_file.m_cases;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<testsuites name=\"brontium-cli test\" tests=\"" << report.Count(true) + report.Count(false)
        << "\" failures=\"" << report.Count(false) << "\">\n";
    for (std::size_t p = 0; p < report.m_programs.size(); ++p) {
        const std::string program = Xml(report.m_programs[p].Path(), true);
        int tests = 0;
        int failures = 0;
        long long points = 0;
        long long maxPoints = 0;
        for (std::size_t c = 0; c < cases.size(); ++c) {
            const clCaseResult& result = report.Result(p, c);
            // Both loops skip unfinished cases, as Count does, so the suite totals add up to those
            // on the root element.
            if (!result.m_finished) continue;
            ++tests;
            failures += result.m_pass ? 0 : 1;
            points += result.m_points;
            maxPoints += result.m_maxPoints;
        }
        out << "  <testsuite name=\"" << program << "\" tests=\"" << tests << "\" failures=\"" << failures
            << "\" errors=\"0\" skipped=\"0\">\n";
        out << "    <properties>\n";
        out << "      <property name=\"points\" value=\"" << points << "\"/>\n";
        out << "      <property name=\"max_points\" value=\"" << maxPoints << "\"/>\n";
        out << "    </properties>\n";
        for (std::size_t c = 0; c < cases.size(); ++c) {
            const clCaseResult& result = report.Result(p, c);
            if (!result.m_finished) continue;
            out << "    <testcase name=\"" << Xml(cases[c].m_name, true) << "\" classname=\"" << program
                << "\"";
            if (result.m_pass) {
                out << "/>\n";
                continue;
            }
            // The type is the stop's own word, or "not run" for a failed case that recorded no
            // stop.
            out << ">\n      <failure message=\"" << Xml(result.FirstFailure(), true) << "\" type=\""
                << Xml(result.m_stop.empty() ? "not run" : result.m_stop, true) << "\">"
                << Xml(FailureText(result), false) << "</failure>\n    </testcase>\n";
        }
        out << "  </testsuite>\n";
    }
    out << "</testsuites>\n";
    return out.str();
}
