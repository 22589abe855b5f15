// The test command's throughput: 1,000 program x case runs of the calculator's cases (100 copies of
// calculator.s x its 10 cases), graded with -j 1 and with -j 2, in runs per second of wall time (the
// threads' point), the best of several repetitions; and the ratio of the two (goal: at least 1.7). Other
// programs busy on the same cores lower the -j 2 figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_case_file.h"
#include "cli/cli_grader.h"

namespace {

constexpr int kRepetitions = 5;
constexpr std::size_t kRuns = 1000;

double RunsPerSecond(const std::vector<clGradedProgram>& programs, const clCaseFile& file, long long jobs) {
    double best = 0;
    for (int r = 0; r < kRepetitions; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<clCaseResult> results = GradePrograms(programs, file, jobs, 0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool allPassed = std::all_of(results.begin(), results.end(),
                                           [](const clCaseResult& result) { return result.m_pass; });
        if (!allPassed) std::fprintf(stderr, "bench_grading: a case failed\n");
        best = std::max(best, static_cast<double>(results.size()) / seconds);
    }
    return best;
}

}  // namespace

int main() {
    const std::string examples = BRONTIUM_EXAMPLES_DIR;
    clCaseFile file;
    const std::string error = ReadCaseFile(examples + "/calculator.tests.toml", file);
    if (!error.empty() || file.m_cases.empty()) {
        std::fprintf(stderr, "bench_grading: %s\n", error.c_str());
        return 1;
    }
    std::vector<clGradedProgram> programs;
    for (std::size_t i = 0; i < kRuns / file.m_cases.size(); ++i)
        programs.emplace_back(examples + "/calculator.s");
    ReadPrograms(programs, 1);

    const double one = RunsPerSecond(programs, file, 1);
    const double two = RunsPerSecond(programs, file, 2);
    std::printf(
        "grading, %zu program x case runs of calculator.tests.toml: -j 1 %.0f runs/s, -j 2 %.0f runs/s, "
        "ratio %.2f (goal >= 1.7)\n",
        programs.size() * file.m_cases.size(), one, two, two / one);
    return 0;
}
