// brontium-cli: the machine without windows. See PrintUsage for the commands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_interrupt.h"
#include "cli/cli_output.h"
#include "cli/cli_usage.h"

namespace {

// --help and --version count wherever they stand on the command line.
bool HasArgument(int argc, char** argv, const char* option) {
    return std::any_of(argv + 1, argv + argc,
                       [option](const char* arg) { return std::strcmp(arg, option) == 0; });
}

ExitStatus RunCommand(int argc, char** argv) {
    if (HasArgument(argc, argv, "--help")) {
        PrintUsage(stdout);
        return ExitStatus::kOk;
    }
    if (HasArgument(argc, argv, "--version")) {
        std::printf("brontium-cli %s\n", BRONTIUM_VERSION);
        return ExitStatus::kOk;
    }
    if (argc < 2) return UsageError("no command given");
    const std::string name = argv[1];
    const clCliArgs args(argv + 2, argv + argc);
    for (const clCliCommand& command : CliCommands()) {
        if (name == command.m_name) return command.m_run(args);
    }
    return UsageError("unknown command '" + name + "'");
}

}  // namespace

int main(int argc, char** argv) {
    ReserveStandardStreams();
    InstallSignalHandlers();
    // Whatever the command printed must have reached standard output, or the command failed.
    return static_cast<int>(FinishOutput(RunCommand(argc, argv)));
}
