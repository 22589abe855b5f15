#include <cstdio>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_usage.h"
#include "model/emulator/disassembler.h"
#include "tools/fileio/safe_file_write.h"

// coverage: the decode coverage report "decode_coverage.log" in the current directory, written whole or
// not at all. Unlike the report's own no-argument form, the runner says so when it cannot be written.
ExitStatus CommandCoverage(const clCliArgs& args) {
    if (!args.empty()) return UsageError("unexpected argument '" + args[0] + "'");
    constexpr const char* kPath = "decode_coverage.log";
    const auto report = [](std::FILE* out) {
        WriteDecodeCoverage(out);
        return !std::ferror(out);
    };
    std::string error;
    if (!WriteFileSafely(kPath, report, error)) {
        std::fprintf(stderr, "Could not write the decode coverage report \"%s\": %s.\n", kPath,
                     error.c_str());
        return ExitStatus::kFailed;
    }
    return ExitStatus::kOk;
}
