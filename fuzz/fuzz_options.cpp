// The run and step commands' option parser on any argument list (arguments split at NUL bytes): no
// crash whatever the words, and what it accepts is consistent: step always has its count, a count or a
// limit is never negative, and every waiting address resolves or says why not, with or without a
// program's names.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_address.h"
#include "cli/cli_options.h"
#include "fuzz/fuzz_support.h"
#include "simulator/machine/cl_program_symbols.h"
#include "tools/assembler/assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the command; the rest are its arguments.
    const ExecMode mode = data[0] & 1 ? ExecMode::kStep : ExecMode::kRun;
    clCliArgs args(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    clExecOptions options;
    if (!ParseExecOptions(args, mode, options).empty()) return 0;
    FUZZ_CHECK(mode == ExecMode::kRun || options.m_count.has_value(), "step accepted without a count");
    FUZZ_CHECK(!options.m_count || *options.m_count >= 0, "a negative count");
    FUZZ_CHECK(options.m_maxSteps >= 0, "a negative step limit");
    FUZZ_CHECK(!options.m_back || *options.m_back >= 0, "a negative --back");
    clExecOptions withoutNames = options;
    ResolvePendingAddresses(withoutNames, nullptr);
    static const clProgramSymbols symbols = [] {
        clProgramSymbols names;
        names.Assign("names.s",
                     AssembleSource("        .equ    TABLE, 0xA000\nstart:  NOP\nloop:   JMP loop\n"));
        return names;
    }();
    ResolvePendingAddresses(options, &symbols);
    return 0;
}
