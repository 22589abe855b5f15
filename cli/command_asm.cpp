// asm SOURCE [-o OUT.hex]: assemble a source file into an Intel HEX file.
//
// Errors go to standard error as "FILE:LINE:COLUMN: message", and then nothing is written. The file is
// written through WriteFileSafely, so a failed write leaves no partial file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/cli_usage.h"
#include "simulator/machine/program_file.h"
#include "tools/assembler/assembler.h"
#include "tools/assembler/intel_hex_writer.h"
#include "tools/fileio/safe_file_write.h"

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    // The error_code overload returns false instead of throwing when the output does not exist
    // yet, so a new file counts as different; equivalent also catches a link or another spelling
    // of the path, such as ./a.s for a.s.
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

}  // namespace

// Assembles wholly in memory and writes last, so each earlier return leaves the output as it was.
ExitStatus CommandAsm(const clCliArgs& args) {
    std::string source;
    std::string output;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size()) return UsageError("-o needs a file name (or - for standard output)");
            // Taking the next argument here lets a lone - through as the output; a repeated -o
            // replaces the earlier one.
            output = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return UsageError("unknown option '" + args[i] + "'");
        } else if (source.empty()) {
            source = args[i];
        } else {
            return UsageError("unexpected argument '" + args[i] + "'");
        }
    }
    if (source.empty()) return UsageError("asm needs a source file");
    // prog.asm gives prog.hex beside it; a source already named prog.hex gives its own name, which
    // SameFile catches below.
    if (output.empty()) output = std::filesystem::path(source).replace_extension(".hex").string();

    std::string text;
    if (!ReadSourceFile(source, text)) {
        // errno is read straight after the failed read, before another library call can change it.
        std::fprintf(stderr, "%s: cannot read the file: %s\n", source.c_str(), std::strerror(errno));
        return ExitStatus::kFailed;
    }
    const clAsmResult result = AssembleSource(text);
    if (!result.Ok()) {
        for (const clAsmError& error : result.m_errors)
            std::fprintf(stderr, "%s\n", FormatAsmError(source, error).c_str());
        return ExitStatus::kFailed;
    }
    const std::string hex = WriteIntelHex(result.m_chunks);
    if (output == "-") {
        WriteOut(hex);
        return ExitStatus::kOk;
    }
    // Checked after the - case, which names no file, and before the write that would replace the
    // source.
    if (SameFile(source, output)) {
        std::fprintf(stderr, "%s: the output would overwrite the source; name another with -o\n",
                     output.c_str());
        return ExitStatus::kFailed;
    }
    std::string writeError;
    if (!WriteFileSafely(output, hex, writeError)) {
        std::fprintf(stderr, "%s: cannot write the file: %s\n", output.c_str(), writeError.c_str());
        return ExitStatus::kFailed;
    }
    return ExitStatus::kOk;
}
