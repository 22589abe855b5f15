// The test command's work, without its command line: every program x case pair on up to jobs threads.
//
// ReadPrograms reads (and assembles) each program; GradePrograms runs every case of file on every
// program and returns the results program-major, as the reports take them. Each pair gets its own
// machine; the threads share only the programs and the cases, which they read. Ctrl+C ends the pairs
// that run (their results stay unfinished) and starts no more.
#pragma once

#include <vector>

#include "cli/cli_case_file.h"
#include "cli/cli_case_run.h"
#include "cli/cli_graded_program.h"

void ReadPrograms(std::vector<clGradedProgram>& programs, long long jobs);
std::vector<clCaseResult> GradePrograms(const std::vector<clGradedProgram>& programs, const clCaseFile& file,
                                        long long jobs, double timeoutSeconds);
