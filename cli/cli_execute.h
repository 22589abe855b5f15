// The run and step commands' execution, for a command that runs as run does but reports otherwise.
//
// Execute parses the run or step options from args, loads the program, applies them and executes, as
// the run and step commands do. With a report, the machine also counts its profile while executing, and
// the report is called in place of the final state line.
#pragma once

#include <functional>

#include "cli/cli_command.h"
#include "cli/cli_options.h"

class clSimulator;

using clExecReport = std::function<void(const clSimulator&)>;

ExitStatus Execute(const clCliArgs& args, ExecMode mode, const clExecReport* report = nullptr);
