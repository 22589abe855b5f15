// The test command's throughput: 1,000 program x case runs of the calculator's cases (100 copies of
// calculator.s x its 10 cases), graded with -j 1 and with -j 2, in runs per second of wall time (the
// threads' point), the best of several repetitions; and the ratio of the two (goal: at least 1.7). Other
// programs busy on the same cores lower the -j 2 figure, so the CPU time a run takes is printed too: when
// it is the same for both, the threads cost each other nothing and only the free cores bound the ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "cli/cli_case_file.h"
#include "cli/cli_grader.h"

namespace {

constexpr int kRepetitions = 5;
constexpr std::size_t kRuns = 1000;

struct clRate {
    double m_runsPerSecond = 0;
    double m_cpuMsPerRun = 0;
};

clRate Measure(const std::vector<clGradedProgram>& programs, const clCaseFile& file, long long jobs) {
    clRate best;
    for (int r = 0; r < kRepetitions; ++r) {
        const double cpuStart = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const std::vector<clCaseResult> results = GradePrograms(programs, file, jobs, 0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double runs = static_cast<double>(results.size());
        const double cpuMs = (CpuSeconds() - cpuStart) * 1000 / runs;
        const bool allPassed = std::all_of(results.begin(), results.end(),
                                           [](const clCaseResult& result) { return result.m_pass; });
        if (!allPassed) std::fprintf(stderr, "bench_grading: a case failed\n");
        if (runs / seconds > best.m_runsPerSecond) best = {runs / seconds, cpuMs};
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

    const clRate one = Measure(programs, file, 1);
    const clRate two = Measure(programs, file, 2);
    std::printf(
        "grading, %zu program x case runs of calculator.tests.toml: -j 1 %.0f runs/s (%.2f ms CPU a run), "
        "-j 2 %.0f runs/s (%.2f ms CPU a run), ratio %.2f (goal >= 1.7)\n",
        programs.size() * file.m_cases.size(), one.m_runsPerSecond, one.m_cpuMsPerRun, two.m_runsPerSecond,
        two.m_cpuMsPerRun, two.m_runsPerSecond / one.m_runsPerSecond);
    return 0;
}
