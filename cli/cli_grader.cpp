/*
 * Spreads independent work over threads that draw indexes from one shared counter. Each item
 * writes only its own element, so the work needs no lock here. Programs have to be read before
 * they are graded.
 */
#include "cli/cli_grader.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "cli/cli_interrupt.h"

namespace {

// Calls work(0 .. count - 1) on up to jobs threads (this one among them), each index once, until Ctrl+C.
void ParallelFor(std::size_t count, long long jobs, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        // The atomic increment gives an index to one thread only; an interrupt keeps further items
        // from starting.
        for (std::size_t i = next++; i < count && !InterruptRequested(); i = next++) work(i);
    };
    std::vector<std::thread> threads;
    const auto extra = static_cast<std::size_t>(std::max<long long>(1, jobs)) - 1;
    // The calling thread counts as a job: 4 jobs start 3 threads for 10 items but only 1 for 2
    // items.
    for (std::size_t t = 0; t < extra && t + 1 < count; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads) thread.join();
}

}  // namespace

void ReadPrograms(std::vector<clGradedProgram>& programs, long long jobs) {
    ParallelFor(programs.size(), jobs, [&programs](std::size_t p) { programs[p].Read(); });
}

std::vector<clCaseResult> GradePrograms(const std::vector<clGradedProgram>& programs, const clCaseFile& file,
                                        long long jobs, double timeoutSeconds) {
    const std::size_t caseCount = file.m_cases.size();
    std::vector<clCaseResult> results(programs.size() * caseCount);
    ParallelFor(results.size(), jobs, [&](std::size_t i) {
        // With 3 cases, index 7 is case 1 of program 2. Without cases there are no results, so
        // nothing divides by zero.
        const clTestCase& testCase = file.m_cases[i % caseCount];
        const auto state = file.m_states.find(testCase.m_state);
        results[i] = RunCase(programs[i / caseCount], testCase,
                             state == file.m_states.end() ? nullptr : state->second.get(), timeoutSeconds);
    });
    return results;
}
