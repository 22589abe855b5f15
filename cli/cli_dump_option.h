// The --dump option of run and step: memory ranges that the JSON object of --json shows.
//
// --dump ADDR-END (inclusive; ADDR alone for one byte) is checked when it is read; its ends, which may be
// names of a source program, wait with the other addresses (cli_address.h) and ResolveDumpOptions then
// adds the range to clExecOptions::m_dumps.
#pragma once

#include <string>
#include <string_view>

class clProgramSymbols;
struct clExecOptions;

std::string ParseDumpOption(std::string_view text, clExecOptions& options);

// Resolves the waiting --dump ranges, in the order given; stops at the first error.
std::string ResolveDumpOptions(clExecOptions& options, const clProgramSymbols* symbols);
