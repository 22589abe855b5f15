// test CASES [PROGRAM...]: grades programs against the cases of a case file (cli_case_file.h), each
// program x case pair on its own machine, on -j threads; prints or writes the report (cli_test_report.h).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "cli/cli_case_file.h"
#include "cli/cli_case_run.h"
#include "cli/cli_command.h"
#include "cli/cli_graded_program.h"
#include "cli/cli_grader.h"
#include "cli/cli_interrupt.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_test_report.h"
#include "cli/cli_usage.h"
#include "tools/fileio/safe_file_write.h"

namespace {

// Zero in m_jobs or m_timeout means the option was not given; the parser refuses 0 for both, so a
// user cannot enter it. CommandTest replaces a zero m_jobs with the machine's thread count, but
// hands m_timeout on unchanged.
struct clTestOptions {
    std::string m_cases;
    std::vector<std::string> m_programs;
    clReportFormat m_format = clReportFormat::Text;
    std::string m_output;
    long long m_jobs = 0;
    double m_timeout = 0;
};

// Wall-clock seconds, a positive decimal number ("2", "0.5").
bool ParseSeconds(const std::string& text, double& seconds) {
    // strtod alone would also take signs, leading spaces, exponents, hexadecimal, "inf" and "nan";
    // this filter refuses them first, so "1e3" is not a number here.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    // "1.2.3" stops strtod at the second dot and "." converts nothing, so in both cases end is not
    // at the terminator. A digit string too long for a double becomes infinite and fails isfinite.
    return *end == '\0' && std::isfinite(seconds) && seconds > 0 && seconds <= 1e9;
}

// Returns an empty string on success, otherwise the message for UsageError. Options and file names
// may be mixed: in "a.toml -j 4 b.hex" the first plain word is the case file and later ones are
// programs. A repeated option keeps its last value.
std::string ParseTestOptions(const clCliArgs& args, clTestOptions& options) {
    bool haveCases = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg[0] != '-') {
            if (haveCases) {
                options.m_programs.push_back(arg);
            } else {
                options.m_cases = arg;
                haveCases = true;
            }
            continue;
        }
        // Checked before the value is looked for, so an unknown option at the end of the line is
        // reported as unknown, not as lacking a value.
        if (arg != "--format" && arg != "-o" && arg != "-j" && arg != "--timeout")
            return "unknown option '" + arg + "' for test";
        if (i + 1 >= args.size()) return arg + " needs a value";
        // Advancing i here keeps the value from being read as an argument of its own, even when it
        // starts with a dash.
        const std::string& value = args[++i];
        if (arg == "--format" && !ReportFormatNamed(value, options.m_format))
            return "--format is text, tap, junit or json, not '" + value + "'";
        if (arg == "-o") {
            if (value.empty()) return "-o needs a file name";
            options.m_output = value;
        }
        if (arg == "-j" && (!ParseCount(value, options.m_jobs) || options.m_jobs < 1))
            return "-j needs a count of at least 1, not '" + value + "'";
        if (arg == "--timeout" && !ParseSeconds(value, options.m_timeout))
            return "--timeout needs a number of seconds above 0, not '" + value + "'";
    }
    if (!haveCases) return "test needs a case file";
    return {};
}

}  // namespace

ExitStatus CommandTest(const clCliArgs& args) {
    // Ctrl+C ends the cases that are running; the report of those finished is still written.
    InstallInterruptHandler();
    clTestOptions options;
    const std::string error = ParseTestOptions(args, options);
    if (!error.empty()) return UsageError(error);
    // hardware_concurrency may return 0 when the count cannot be determined, hence the floor of
    // one thread.
    if (options.m_jobs == 0) options.m_jobs = std::max(1u, std::thread::hardware_concurrency());

    clCaseFile file;
    const std::string fileError = ReadCaseFile(options.m_cases, file);
    if (!fileError.empty()) {
        std::fprintf(stderr, "%s\n", fileError.c_str());
        return ExitStatus::kUsage;
    }
    // The case file's own program is only a fallback; naming any program on the command line
    // replaces it.
    if (options.m_programs.empty()) {
        if (file.m_program.empty())
            return UsageError("no program to grade: name one after " + options.m_cases +
                              " or give program = in it");
        options.m_programs.push_back(file.m_program);
    }

    std::vector<clGradedProgram> programs(options.m_programs.begin(), options.m_programs.end());
    ReadPrograms(programs, options.m_jobs);
    const std::vector<clCaseResult> results =
        GradePrograms(programs, file, options.m_jobs, options.m_timeout);

    // The interrupt flag is read once, after grading, so the report and the exit status below
    // agree even if Ctrl+C arrives later.
    const clTestReport report{file, programs, results, InterruptRequested()};
    const std::string text = FormatReport(report, options.m_format);
    if (options.m_output.empty()) {
        WriteOut(text);
    } else {
        std::string writeError;
        if (!WriteFileSafely(options.m_output, text, writeError)) {
            std::fprintf(stderr, "brontium-cli: %s: %s\n", options.m_output.c_str(), writeError.c_str());
            return ExitStatus::kFailed;
        }
    }
    // Tested before the count, so an interrupted run never returns kOk, even if no finished case
    // failed.
    if (report.m_interrupted) return ExitStatus::kInterrupted;
    return report.Count(false) == 0 ? ExitStatus::kOk : ExitStatus::kFailed;
}
