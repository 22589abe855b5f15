// The runner's commands and its exit statuses.
//
// main looks the first argument up in CliCommands() and calls the command with the arguments after it.
// A command returns the process's exit status; on a usage error it returns UsageError(...), which
// prints the reason and the usage text. To add a command, write its function in a file of its own and
// add one line to the table in command_table.cpp.
#pragma once

#include <span>
#include <string>
#include <vector>

enum ExitStatus : int {
    kExitOk = 0,             // the command was carried out
    kExitFailed = 1,         // the program did not load to its end record, or a file could not be written
    kExitUsage = 2,          // the command line was wrong
    kExitInterrupted = 130,  // Ctrl+C ended the load or the execution (128 + SIGINT, as the shells count)
};

using clCliArgs = std::vector<std::string>;

struct clCliCommand {
    const char* m_name;
    int (*m_run)(const clCliArgs& args);
    // The command's line of the usage text, after "brontium-cli ".
    const char* m_synopsis;
    // One line on what it does.
    const char* m_summary;
};

std::span<const clCliCommand> CliCommands();

int CommandListing(const clCliArgs& args);
int CommandRun(const clCliArgs& args);
int CommandStep(const clCliArgs& args);
int CommandCoverage(const clCliArgs& args);
int CommandAsm(const clCliArgs& args);
