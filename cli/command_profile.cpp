// profile PROGRAM [options of run] [--format text|csv|json] [--by routine|line] [--top N]: runs as run
// does with the profile counted, and prints the flat profile in place of the final state line.
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_execute.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_profile_output.h"
#include "cli/cli_usage.h"

namespace {

// Takes the profile's own options out of args, leaving those of run in rest.
std::string ParseProfileOptions(const clCliArgs& args, clProfileOutputOptions& options, clCliArgs& rest) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg != "--format" && arg != "--by" && arg != "--top") {
            rest.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) return arg + " needs a value";
        const std::string& value = args[++i];
        if (arg == "--format") {
            if (value == "text") {
                options.m_format = clProfileFormat::Text;
            } else if (value == "csv") {
                options.m_format = clProfileFormat::Csv;
            } else if (value == "json") {
                options.m_format = clProfileFormat::Json;
            } else {
                return "--format is text, csv or json, not '" + value + "'";
            }
        } else if (arg == "--by") {
            if (value == "routine") {
                options.m_by = clProfileBy::Routine;
            } else if (value == "line") {
                options.m_by = clProfileBy::Line;
            } else {
                return "--by is routine or line, not '" + value + "'";
            }
        } else if (!ParseCount(value, options.m_top) || options.m_top < 1) {
            return "--top needs a count of at least 1, not '" + value + "'";
        }
    }
    return {};
}

}  // namespace

ExitStatus CommandProfile(const clCliArgs& args) {
    clProfileOutputOptions options;
    clCliArgs rest;
    const std::string error = ParseProfileOptions(args, options, rest);
    if (!error.empty()) return UsageError(error);
    const clExecReport report = [&options](const clSimulator& sim) { WriteOut(ProfileOutput(sim, options)); };
    return Execute(rest, ExecMode::kRun, &report);
}
