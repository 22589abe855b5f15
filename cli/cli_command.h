// The runner's commands.
//
// main looks the first argument up in CliCommands() and calls the command with the arguments after it.
// A command returns the process's exit status; on a usage error it returns UsageError(...), which
// prints the reason and the usage text. To add a command, write its function in a file of its own and
// add one line to the table in command_table.cpp.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/cli_exit_status.h"

using clCliArgs = std::vector<std::string>;

struct clCliCommand {
    const char* m_name;
    ExitStatus (*m_run)(const clCliArgs& args);
    // The command's line of the usage text, after "brontium-cli ".
    const char* m_synopsis;
    // One line on what it does.
    const char* m_summary;
};

std::span<const clCliCommand> CliCommands();

ExitStatus CommandListing(const clCliArgs& args);
ExitStatus CommandRun(const clCliArgs& args);
ExitStatus CommandStep(const clCliArgs& args);
ExitStatus CommandCoverage(const clCliArgs& args);
ExitStatus CommandAsm(const clCliArgs& args);
ExitStatus CommandTest(const clCliArgs& args);
ExitStatus CommandState(const clCliArgs& args);
ExitStatus CommandProfile(const clCliArgs& args);
