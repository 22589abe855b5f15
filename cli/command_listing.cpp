#include "cli/cli_command.h"
#include "cli/cli_host.h"
#include "cli/cli_output.h"
#include "cli/cli_program.h"
#include "cli/cli_usage.h"
#include "simulator/machine/cl_debug_session.h"
#include "simulator/machine/listing_symbols.h"

// listing PROGRAM [--symbols]: the text of every listing line, one per line; with --symbols and a
// program assembled from a source, followed by the label column.
ExitStatus CommandListing(const clCliArgs& args) {
    // --symbols may stand anywhere; the other arguments are checked as they always were.
    clCliArgs rest;
    for (const std::string& arg : args)
        if (arg != "--symbols") rest.push_back(arg);
    const bool symbols = rest.size() != args.size();
    if (rest.empty()) return UsageError("listing needs a program file");
    if (rest.size() > 1) return UsageError("unexpected argument '" + rest[1] + "'");
    if (rest[0].size() > 1 && rest[0][0] == '-') return UsageError("unknown option '" + rest[0] + "'");
    const std::string& program = rest[0];
    clCliHost host;
    clDebugSession session(host);
    if (!LoadProgram(program, 0x0000, session)) return ExitStatus::kFailed;
    const clSimulator& sim = session.Machine();
    for (int j = 0; j < sim.ListingCount(); ++j) {
        const std::string text = symbols ? ListingLineWithSymbols(sim, j) : sim.Listing()[j].Text();
        if (!WriteOut(text) || !WriteOut("\n")) break;
    }
    return ExitStatus::kOk;
}
