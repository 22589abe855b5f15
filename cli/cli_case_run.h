// One case of a case file run on one program, and what came of it.
//
// RunCase gives the case its own debugging session, whose machine it makes from the program (memory
// filled from the case's seed, or the machine of the case's state file with the program loaded over it),
// sets the vector base, the memory and the registers (PC last), the watchpoints and the inputs of step 0,
// runs to until, a stop, or the step limit in slices, applying each input at the start of its step and
// checking the wall-clock budget and Ctrl+C between slices, and then checks every expectation. Nothing
// is shared with another case but the program and the case, which it only reads, so cases run on many
// threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_case_file.h"

class clGradedProgram;
struct clSavedMachine;

// A value an expectation compared, as the machine held it.
struct clActualValue {
    // As the expectation names it: "R0", "[result].W", "steps", "stop".
    std::string m_name;
    uint64_t m_value = 0;
    // stop: its word, and m_value is unused.
    std::string m_word;
    // Hexadecimal digits to show: 2 for a byte, 4 for a word, 0 for a flag (0 or 1) or a count.
    int m_digits = 4;

    // "R0 = 0x0012", "C = 1", "steps = 0x3E8 (1000)", "stop = step_limit".
    std::string Text() const;
};

struct clExpectFailure {
    std::string m_expect;
    std::vector<clActualValue> m_actual;

    // "expected R0 == 0x30, got R0 = 0x0012".
    std::string Message() const;
};

struct clCaseResult {
    // False when Ctrl+C ended the case before its end: it is left out of the results.
    bool m_finished = false;
    bool m_pass = false;
    long long m_points = 0;
    long long m_maxPoints = 0;
    // The stop word (step_limit, until, timeout, ...), and the runner's detail after it; empty when the
    // case did not run.
    std::string m_stop;
    std::string m_stopDetail;
    uint64_t m_steps = 0;
    uint64_t m_cycles = 0;
    // Why the case failed besides its expectations: the program cannot be graded, a name it lacks, the
    // timeout, until not reached.
    std::string m_reason;
    std::vector<clExpectFailure> m_failures;
    // The last trace entries, oldest first, of a failed case.
    std::vector<std::string> m_trace;

    // The first reason it failed, as one or more lines; empty when it passed.
    std::string FirstFailure() const;
};

// timeoutSeconds 0: no wall-clock budget.
// state: the machine the case starts from, the program loaded over it; null for a fresh machine.
clCaseResult RunCase(const clGradedProgram& program, const clTestCase& testCase, const clSavedMachine* state,
                     double timeoutSeconds);
