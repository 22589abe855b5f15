// --why: one line on standard error naming why run or step ended; standard output stays as without it.
#include <chrono>
#include <csignal>
#include <thread>

#include "tests/cli/cli_fixture.h"

namespace {

// Runs one small program to a different end in each case, once plain and once with --why, and
// compares the two outputs. The loop counts R0 down from 0x10 to 0, then the program writes
// 0xA005, which a watchpoint can catch, and 0x9000, which is a violation unless --no-break-low is
// given. A second test covers ends that come from outside the program: an interrupt and an output
// that cannot be written.
const char* const kWhySource =
    "start:  LD.W    R0, #0x10\n"    // 0000
    "loop:   ADDQ    R0, #-1\n"      // 0003
    "        BNE     loop\n"         // 0004
    "        LD.W    R2, #0xA005\n"  // 0006
    "        ST.B    (R2), R0\n"     // 0009
    "        ST.B    0x9000, R0\n"   // 000A
    "done:   JMP     done\n";        // 000D

constexpr const char* kViolationMessage = "Breaking on memory access violation.\n";
constexpr const char* kNoLineMessage =
    "The current PC location is either outside the external RAM or else it was not thought to be a valid "
    "code location when the image was originally loaded. Refer to documentation as to how to proceed from "
    "here.\n";

// The messages are expected with and without --why, and the added line must come after them.
struct WhyCase {
    std::vector<std::string> args;
    std::string why;            // the line --why adds
    std::string messages = {};  // standard error without --why
};

TEST_F(CliTest, WhyNamesEachStopOnStandardErrorAndLeavesStandardOutputAlone) {
    WriteFile(dir / "why.s", kWhySource);
    // A label is named only where the source has one: 0x000D is done, while 0x0006 has none. The
    // condition R0 == 0x0C is met on the fifth arrival at loop, after four decrements from 0x10.
    // Cases that must reach done need --no-break-low, or the write to 0x9000 would end them first.
    const WhyCase cases[] = {
        {{"run", "why.s", "--break", "done", "--no-break-low"}, "stopped: breakpoint 0x000D (done)\n"},
        {{"run", "why.s", "--break", "6"}, "stopped: breakpoint 0x0006\n"},
        {{"run", "why.s", "--watch", "A005", "--trace"}, "stopped: watchpoint Wr.B@A005\n"},
        {{"run", "why.s", "--break-if", "loop:R0 == 0x0C"}, "stopped: condition R0 == 0x0C at 0x0003\n"},
        {{"run", "why.s", "--max-steps", "5"}, "stopped: step_limit\n"},
        {{"step", "why.s", "--count", "2"}, "stopped: step_limit\n"},
        {{"step", "why.s", "--count", "0"}, "stopped: step_limit\n"},
        {{"run", "why.s"}, "stopped: violation Wr.B@9000\n", kViolationMessage},
        {{"run", "why.s", "--set", "PC=9000"}, "stopped: invalid_pc 0x9000\n", kNoLineMessage},
        {{"step", "why.s", "--count", "5", "--set", "PC=9000"},
         "stopped: invalid_pc 0x9000\n",
         kNoLineMessage},
        // With --back the line tells why the execution ended, before going back.
        {{"run", "why.s", "--break", "done", "--no-break-low", "--back", "3", "--trace"},
         "stopped: breakpoint 0x000D (done)\n"},
    };
    for (const WhyCase& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        // Both runs start afresh from the same arguments, so any difference between them is due to
        // --why.
        const CliResult plain = Run(c.args);
        std::vector<std::string> args = c.args;
        args.push_back("--why");
        const CliResult why = Run(args);
        EXPECT_EQ(why.status, 0);
        EXPECT_EQ(plain.err, c.messages);
        EXPECT_EQ(why.err, c.messages + c.why);
        EXPECT_EQ(why.out, plain.out);
    }
}

TEST_F(CliTest, WhyTellsOfCtrlCAndOfAnOutputThatFailed) {
    // 0000 NOP; 0001 JMP 0x0000: only Ctrl+C or a failed trace ends the run.
    WriteFile(dir / "loop.hex", HexProgram(0, {0xFF, 0xF3, 0x00, 0x00}));
    const CliResult r =
        RunCli({"run", "loop.hex", "--why"}, dir, InterruptAfter(std::chrono::milliseconds(300)));
    EXPECT_EQ(r.status, 130);
    EXPECT_EQ(r.err, "stopped: interrupted\n");

    // Every write to /dev/full fails for lack of space, so the trace cannot be written. Standard
    // error goes to a file in the test's folder, and the shell passes on the runner's exit status.
    const std::string shell = "cd '" + dir.string() + "' && '" + BRONTIUM_CLI_PATH +
                              "' run loop.hex --trace --why >/dev/full 2>err.txt; exit $?";
    const int status = std::system(shell.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = ReadFile(dir / "err.txt");
    // The line is searched for rather than compared whole, so other messages may stand around it.
    EXPECT_NE(err.find("stopped: halted\n"), std::string::npos) << err;
}

}  // namespace
