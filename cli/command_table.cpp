#include "cli/cli_command.h"

namespace {

// One line per command: name, function, synopsis, summary. A new command lives in its own file, e.g.
// cli/command_asm.cpp defining `ExitStatus CommandAsm(const clCliArgs& args)`; declare it in cli_command.h
// and register it here with one line:
//     {"asm", CommandAsm, "asm SOURCE.asm ...", "assemble ..."},
// (and link its library to brontium-cli in cli/CMakeLists.txt).
constexpr clCliCommand kCommands[] = {
    {"listing", CommandListing, "listing PROGRAM.hex",
     "load the program and print every line of its listing"},
    {"run", CommandRun, "run PROGRAM.hex [options]",
     "load the program, apply the options, run until it stops"},
    {"step", CommandStep, "step PROGRAM.hex --count N [options]",
     "load the program, apply the options, execute N single steps"},
    {"profile", CommandProfile, "profile PROGRAM.hex [options] [--format F] [--by B] [--top N]",
     "run as run does, counting, then print where the time went"},
    {"coverage", CommandCoverage, "coverage", "write the decode coverage report decode_coverage.log here"},
    {"asm", CommandAsm, "asm SOURCE.s [-o OUT.hex]",
     "assemble SOURCE.s into OUT.hex (default SOURCE.hex; -o - for standard output)"},
    {"test", CommandTest, "test CASES.toml [PROGRAM...] [options]",
     "grade programs against the cases of CASES.toml (see Options of test)"},
    {"state", CommandState, "state FILE.brstate",
     "print what a machine-state file holds: registers, counts, stop, program, breakpoints"},
};

}  // namespace

std::span<const clCliCommand> CliCommands() {
    return kCommands;
}
