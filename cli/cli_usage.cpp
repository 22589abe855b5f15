/*
 * Prints the help text and ends a wrong command line with it. PrintUsage builds the upper part
 * from the table CliCommands returns, walking it once for the synopses and once for the summaries,
 * and then writes the fixed text of kOptions. UsageError puts its reason in front of the same
 * output and returns the status for its caller to pass on. A command added to the table therefore
 * appears in both lists by itself, while its options must be written into kOptions by hand.
 */
#include "cli/cli_usage.h"

#include "cli/cli_command.h"

namespace {

// The adjacent literals join into one string, so each line needs its own line end, and the first
// one leaves a blank line after the command list. Option descriptions start after 23 characters,
// and their continuation lines carry 23 blanks to match. Defaults such as the 10000000 steps of
// --history are typed out rather than taken from a constant, so changing one in the code means
// changing it here too. PrintUsage writes the string with fputs, so a percent sign in it would
// need no doubling.
constexpr const char* kOptions =
    "\n"
    "Options of run and step:\n"
    "  --max-steps N        (run only, N >= 1) halt the run if it is still going after N steps\n"
    "  --break ADDR         set a breakpoint at ADDR (repeatable)\n"
    "  --watch WATCH        (run only) stop after an instruction that accesses a watched address;\n"
    "                       WATCH is ADDR or ADDR-END (inclusive) with :r, :w (the default) or :rw\n"
    "                       for reads, writes or both, at the address each access is logged at (repeatable)\n"
    "  --break-if ADDR:COND (run only) stop at ADDR when COND holds: R0 == 0x10, Z, !C,\n"
    "                       [A000].W != 0, with == != < <= > >= on R0-R3, SP, PC, PS, the flags\n"
    "                       I N Z V X C D U, [ADDR] or [REG] with .B or .W, and numbers (repeatable)\n"
    "  --set REG=VALUE      set R0, R1, R2, R3, SP, PS or PC before executing (repeatable)\n"
    "  --vector-base VALUE  0000 or FFF0, selected before the program is loaded\n"
    "  --no-break-low       do not stop on accesses to 0x9000-0x9FFF\n"
    "  --no-break-high      do not stop on accesses to 0xA100-0xFFFF\n"
    "  --input VALUE        set the input word before executing\n"
    "  --trace              print every trace entry as it is stored, oldest first\n"
    "  --stats FILE         save the execution counts to FILE after executing\n"
    "  --why                print why the run or the stepping ended on standard error, one line:\n"
    "                       stopped: breakpoint|watchpoint|condition|step_limit|invalid_pc|violation|\n"
    "                       halted|interrupted and a detail, such as stopped: breakpoint 0x0010 (done)\n"
    "  --json               print the final state as one JSON object instead of the last line (and of\n"
    "                       --trace's lines): registers, flags, PC and its label, the counts, the stop\n"
    "                       reason, the trace entries (all with --trace, else the last 200) and --dump\n"
    "  --dump ADDR-END      with --json, show the bytes ADDR-END (inclusive) in it (repeatable)\n"
    "  --back N             after executing, step back N steps (at most as many as were executed);\n"
    "                       the last line, --stats and --trace then show the machine from there\n"
    "  --history N          record, keeping the last N steps (10000000 when only --back is given)\n"
    "  --save-state FILE    save the whole machine to FILE where the execution ends (after --back)\n"
    "  --load-state FILE    start from the machine saved in FILE; PROGRAM may then be left out, and a\n"
    "                       PROGRAM given is loaded over the saved machine as a load would\n"
    "\n"
    "Values and addresses are hexadecimal, with or without 0x; counts N are decimal.\n"
    "Every program is loaded into a fresh machine: random memory, reset, the Intel HEX file, reset.\n"
    "After run and step the last line shows PC, SP, PS, R0-R3, the cycles and the instructions.\n"
    "Exit status: 0 after executing; 1 when the program could not be loaded to its end record (nothing\n"
    "is executed then), a file could not be written or standard output could not be written; 2 for a\n"
    "wrong command line or a --back further than the steps executed; 130 when Ctrl+C stopped run or\n"
    "step: during the load nothing is executed, during the execution the last line is still printed.\n"
    "\n"
    "Options of test:\n"
    "  --format FORMAT      text (the default), tap, junit or json\n"
    "  -o FILE              write the results to FILE instead of standard output\n"
    "  -j N                 run N cases at once (default: the number of cores)\n"
    "  --timeout SECONDS    fail a case still running after SECONDS of wall time (reason timeout)\n"
    "test grades each PROGRAM (default: the program the case file names) against every case; it exits\n"
    "with 0 when every case passed, 1 when any failed, 2 for a wrong command line or case file, and 130\n"
    "on Ctrl+C, after writing the results of the cases that finished.\n"
    "Options of profile (besides those of run):\n"
    "  --format FORMAT      text (the default), csv or json\n"
    "  --by WHAT            routine or line: that table alone (csv: the routines without it)\n"
    "  --top N              at most N rows in each table, hottest first (default 10)\n"
    "\n"
    "Option of listing:\n"
    "  --symbols            add a column of labels: those that name the line, and -> the one of the\n"
    "                       target of a branch, jump or call\n"
    "\n"
    "PROGRAM.hex may also be an assembly source, PROGRAM.s or PROGRAM.asm: it is assembled in memory and\n"
    "loaded as its HEX file would be. Its errors are printed as FILE:LINE:COLUMN: message (status 1).\n"
    "An address may then also be a name of the program, with an offset as in the source: loop, table+4.\n";

}  // namespace

void PrintUsage(std::FILE* out) {
    std::fputs("Usage:\n", out);
    // m_synopsis goes out whole after the program's name, so it has to hold the command word
    // itself.
    for (const clCliCommand& command : CliCommands())
        std::fprintf(out, "  brontium-cli %s\n", command.m_synopsis);
    std::fputs("  brontium-cli --help\n  brontium-cli --version\n\nCommands:\n", out);
    // Names are padded to nine columns; a longer one is not cut but pushes its summary out of
    // line.
    for (const clCliCommand& command : CliCommands())
        std::fprintf(out, "  %-9s %s\n", command.m_name, command.m_summary);
    std::fputs(kOptions, out);
}

ExitStatus UsageError(const std::string& reason) {
    // Output already buffered goes first, so that the error stands after it when both streams
    // reach the same terminal.
    std::fflush(stdout);
    // The reason is an argument and not the format, as it may quote command-line text with a
    // percent sign in it.
    std::fprintf(stderr, "brontium-cli: %s\n\n", reason.c_str());
    // The whole text goes to standard error, which keeps it out of results that are piped on.
    PrintUsage(stderr);
    return ExitStatus::kUsage;
}
