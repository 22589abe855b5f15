#include <cstdio>

#include "cli_command.h"
#include "cli_usage.h"
#include "disassembler.h"

// coverage: the decode coverage report "decode_coverage.log" in the current directory. Unlike the
// report's own no-argument form, the runner says so when the file cannot be written.
int CommandCoverage(const clCliArgs& args) {
    if (!args.empty()) return UsageError("unexpected argument '" + args[0] + "'");
    constexpr const char* kPath = "decode_coverage.log";
    std::FILE* out = std::fopen(kPath, "w");
    bool written = out != nullptr;
    if (out) {
        WriteDecodeCoverage(out);
        written = !std::ferror(out);
        written = (std::fclose(out) == 0) && written;
    }
    if (!written) {
        std::fprintf(stderr, "Could not write the decode coverage report \"%s\".\n", kPath);
        return kExitFailed;
    }
    return kExitOk;
}
