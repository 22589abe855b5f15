// brontium-cli: the machine without windows. See PrintUsage for the commands.
#include <cstring>
#include <string>

#include "cli_command.h"
#include "cli_usage.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintUsage(stdout);
            return kExitOk;
        }
    }
    if (argc < 2) return UsageError("no command given");
    const std::string name = argv[1];
    const clCliArgs args(argv + 2, argv + argc);
    for (const clCliCommand& command : CliCommands()) {
        if (name == command.m_name) return command.m_run(args);
    }
    return UsageError("unknown command '" + name + "'");
}
