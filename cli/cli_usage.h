// The runner's usage text.
//
// PrintUsage writes it to a stream (standard output for --help). UsageError reports a wrong command
// line: "brontium-cli: <reason>" and the usage text on standard error; it returns ExitStatus::kUsage so that
// a command can end with `return UsageError("...");`.
#pragma once

#include <cstdio>
#include <string>

#include "cli/cli_exit_status.h"

void PrintUsage(std::FILE* out);
ExitStatus UsageError(const std::string& reason);
