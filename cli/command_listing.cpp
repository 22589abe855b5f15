#include "cl_simulator.h"
#include "cli_command.h"
#include "cli_host.h"
#include "cli_output.h"
#include "cli_program.h"
#include "cli_usage.h"

// listing PROGRAM.hex: the text of every listing line, one per line.
int CommandListing(const clCliArgs& args) {
    if (args.empty()) return UsageError("listing needs a program file");
    if (args.size() > 1) return UsageError("unexpected argument '" + args[1] + "'");
    if (args[0].size() > 1 && args[0][0] == '-') return UsageError("unknown option '" + args[0] + "'");
    clCliHost host;
    const auto sim = LoadProgram(args[0], 0x0000, host);
    if (!sim) return kExitFailed;
    for (int j = 0; j < sim->m_nListingLines; ++j) {
        if (!WriteOut(sim->m_pListing[j].Text()) || !WriteOut("\n")) break;
    }
    return kExitOk;
}
