// The results of the test command in the formats people and tools read.
//
// A report holds every program with the result of each case (program-major, as the case file lists
// them); a case that Ctrl+C ended is left out. Its output depends only on the results, never on the order
// the cases finished in. The formats:
//   text   one line per case (PASS/FAIL, name, points), for a failure the first failed expectation with
//          the values it compared, the stop and the last trace entries; the points of each program; then
//          "N passed, M failed"
//   tap    TAP version 14, a comment line naming each program, one test point per case, a YAML block
//          for each failure
//   junit  JUnit XML: one testsuite per program, one testcase per case, a failure element per failure
//   json   every case with pass, points, stop, steps, cycles and each failed expectation's values
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_case_file.h"
#include "cli/cli_case_run.h"
#include "cli/cli_graded_program.h"

enum class clReportFormat { Text, Tap, Junit, Json };

struct clTestReport {
    const clCaseFile& m_file;
    const std::vector<clGradedProgram>& m_programs;
    // m_programs.size() * m_file.m_cases.size() results, program-major.
    const std::vector<clCaseResult>& m_results;
    bool m_interrupted = false;

    const clCaseResult& Result(std::size_t program, std::size_t testCase) const {
        return m_results[program * m_file.m_cases.size() + testCase];
    }
    // Finished cases that passed and that failed.
    std::size_t Count(bool passed) const;
};

// The format named text, tap, junit or json; false for any other name.
bool ReportFormatNamed(std::string_view name, clReportFormat& format);

std::string FormatReport(const clTestReport& report, clReportFormat format);

std::string TextReport(const clTestReport& report);
std::string TapReport(const clTestReport& report);
std::string JunitReport(const clTestReport& report);
std::string JsonReport(const clTestReport& report);

// Text made valid UTF-8: each byte of a broken sequence becomes U+FFFD (names and messages may quote
// bytes of a submission).
std::string ValidUtf8(std::string_view text);
