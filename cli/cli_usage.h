// The runner's usage text.
//
// PrintUsage writes it to a stream (standard output for --help). UsageError reports a wrong command
// line: "brontium-cli: <reason>" and the usage text on standard error; it returns kExitUsage so that a
// command can end with `return UsageError("...");`.
#pragma once

#include <cstdio>
#include <string>

void PrintUsage(std::FILE* out);
int UsageError(const std::string& reason);
