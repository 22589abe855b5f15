// The runner's commands on small programs: listing, run, step, their options, and the exact text of
// trace lines and the final line.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <regex>
#include <thread>

#include "tests/cli/cli_fixture.h"

namespace {

// 0000 LD.W R0, #0x1234 (3 cycles); 0003 JMP 0x0000 (4 cycles)
const std::vector<uint8_t> kLoop = {0xD0, 0x34, 0x12, 0xF3, 0x00, 0x00};
// 0000 ST.W 0x9000, R0; 0003 JMP 0x0000
const std::vector<uint8_t> kStoreLow = {0xB8, 0x00, 0x90, 0xF3, 0x00, 0x00};
// 0000 ST.W 0xA100, R0; 0003 JMP 0x0000
const std::vector<uint8_t> kStoreHigh = {0xB8, 0x00, 0xA1, 0xF3, 0x00, 0x00};
// 0000 LD.W R1, 0x8032 (the input word)
const std::vector<uint8_t> kReadInput = {0xB1, 0x32, 0x80};
// 0000 NOP; 0001 NOP
const std::vector<uint8_t> kNops = {0xFF, 0xFF};

// A trace line shows the registers as they were before its instruction: this load of 0x1234 still
// has R0[0000], and the new value first appears in the line after it. The number in front counts
// instructions from 0.
const std::string kLine0 =
    "    0: 0000 : D0 34 12 | LD.W    R0, #0x1234       || R0[0000] R1[0000] R2[0000] R3[0000] SP[0000] "
    "PS[00]  || \n";
const std::string kLine1 =
    "    1: 0003 : F3 00 00 | JMP     0x0000            || R0[1234] R1[0000] R2[0000] R3[0000] SP[0000] "
    "PS[00]  || \n";
// This is the same instruction as in the first line, on the second pass of the loop, so R0 already
// holds 1234.
const std::string kLine2 =
    "    2: 0000 : D0 34 12 | LD.W    R0, #0x1234       || R0[1234] R1[0000] R2[0000] R3[0000] SP[0000] "
    "PS[00]  || \n";

// Expected on standard error, and compared whole, when step meets a PC at which the listing has no
// line.
const char* const kPcMessage =
    "The current PC location is either outside the external RAM or else it was not thought to be a valid "
    "code "
    "location when the image was originally loaded. Refer to documentation as to how to proceed from here.\n";

TEST_F(CliTest, ListingShowsTheProgramInTheSameFreshMachineEveryTime) {
    const CliResult first = Run({"listing", Program("loop.hex", 0, kLoop)});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const std::vector<std::string> lines = Lines(first.out);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_LE(lines.size(), 32768u);
    EXPECT_EQ(lines[0], " 0000 : D0 34 12 | LD.W    R0, #0x1234");
    EXPECT_EQ(lines[1], " 0003 : F3 00 00 | JMP     0x0000");
    // The bytes after the program come from the never-seeded random fill.
    EXPECT_EQ(Run({"listing", "loop.hex"}).out, first.out);
}

TEST_F(CliTest, RunWithTracePrintsEveryEntryOldestFirstAndHaltsAtMaxSteps) {
    // Three steps are load, jump, load: 3 + 4 + 3 = 10 cycles, ending at 0003 with the jump still
    // to come. The RUN and HALT entries frame the instructions in the trace.
    const CliResult r = Run({"run", Program("loop.hex", 0, kLoop), "--trace", "--max-steps", "3"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "RUN\n" + kLine0 + kLine1 + kLine2 + "HALT\n" +
                         "PC=0003 SP=0000 PS=00 R0=1234 R1=0000 R2=0000 R3=0000 CYCLES=10 INSTRUCTIONS=3\n");
}

TEST_F(CliTest, RunStopsAtTheNextBreakpointEvenWhenStartedOnOne) {
    // The run begins on the breakpoint at 0 and must still execute that instruction, or it could
    // never leave it. It then stops before the jump at 0003, so only the load's 3 cycles are
    // counted.
    const CliResult r =
        Run({"run", Program("loop.hex", 0, kLoop), "--break", "0", "--break", "0X3", "--trace"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "RUN\n" + kLine0 + "BREAKPOINT\n" +
                         "PC=0003 SP=0000 PS=00 R0=1234 R1=0000 R2=0000 R3=0000 CYCLES=3 INSTRUCTIONS=1\n");
}

TEST_F(CliTest, ViolationEntriesFollowTheirInstructionAndBreakTheRun) {
    // The word is stored low byte first, 34 at 9000 and 12 at 9001, and each byte is a violation
    // with its own entry. The store still completes before the run breaks, so PC is 0003 and one
    // instruction is counted. The message on standard error comes once, and the status stays 0
    // because a break is not a failure.
    const CliResult r = Run({"run", Program("store.hex", 0, kStoreLow), "--set", "R0=1234", "--trace"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Breaking on memory access violation.\n");
    EXPECT_EQ(
        r.out,
        "RUN\n"
        "    0: 0000 : B8 00 90 | ST.W    0x9000, R0        || R0[1234] R1[0000] R2[0000] R3[0000] SP[0000] "
        "PS[00]  ||  Wr.34@9000 | Wr.12@9001 |\n"
        "Access violation : Wr @ 0x9000\n"
        "Access violation : Wr @ 0x9001\n"
        "PC=0003 SP=0000 PS=00 R0=1234 R1=0000 R2=0000 R3=0000 CYCLES=5 INSTRUCTIONS=1\n");
}

TEST_F(CliTest, BreakOnAccessSwitchesDecideWhetherARunStops) {
    Program("low.hex", 0, kStoreLow);
    Program("high.hex", 0, kStoreHigh);
    struct Case {
        std::vector<std::string> args;
        std::string err;
        int instructions;
    };
    // One program stores at 0x9000 and the other at 0xA100, and each switch must silence only its
    // own region. A run that breaks has executed just the store (1); one that does not goes round
    // store and jump twice, up to the step limit (4).
    const Case cases[] = {
        {{"run", "low.hex", "--max-steps", "4"}, "Breaking on memory access violation.\n", 1},
        {{"run", "low.hex", "--max-steps", "4", "--no-break-high"},
         "Breaking on memory access violation.\n",
         1},
        {{"run", "low.hex", "--max-steps", "4", "--no-break-low"}, "", 4},
        {{"run", "high.hex", "--max-steps", "4", "--no-break-low"},
         "Breaking on memory access violation.\n",
         1},
        {{"run", "high.hex", "--max-steps", "4", "--no-break-high"}, "", 4},
    };
    for (const Case& c : cases) {
        const CliResult r = Run(c.args);
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
        // The newline in the searched text matters: without it a count of 1 would also match 10 or
        // 15.
        EXPECT_NE(r.out.find(" INSTRUCTIONS=" + std::to_string(c.instructions) + "\n"), std::string::npos)
            << r.out;
    }
}

TEST_F(CliTest, StepTracesOnlyItsOwnInstructions) {
    // Unlike run, step adds no RUN or HALT entry to the trace. The load and the jump take 3 + 4 =
    // 7 cycles and lead back to 0000.
    const CliResult r = Run({"step", Program("loop.hex", 0, kLoop), "--count", "2", "--trace"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kLine0 + kLine1 +
                         "PC=0000 SP=0000 PS=00 R0=1234 R1=0000 R2=0000 R3=0000 CYCLES=7 INSTRUCTIONS=2\n");
}

TEST_F(CliTest, StepEndsEarlyAtAPcWithoutListingLine) {
    Program("loop.hex", 0, kLoop);
    // PC set by hand, or put there by the load's reset from the high vector base.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--set", "PC=8000"}, "8000"},
        {{"--vector-base", "fff0"}, "FFF0"},
    };
    // Three steps are asked for but none can start, so the counts stay 0 and the trace is empty.
    // That is not an error: the status is 0, and the message on standard error tells why the steps
    // were not done.
    for (const auto& [options, pc] : cases) {
        std::vector<std::string> args = {"step", "loop.hex", "--count", "3", "--trace"};
        args.insert(args.end(), options.begin(), options.end());
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, kPcMessage);
        EXPECT_EQ(r.out,
                  "PC=" + pc + " SP=0000 PS=00 R0=0000 R1=0000 R2=0000 R3=0000 CYCLES=0 INSTRUCTIONS=0\n");
    }
}

TEST_F(CliTest, SetAndInputTakeHexadecimalInEitherCase) {
    Program("nops.hex", 0, kNops);
    // All values are read as hexadecimal, with or without a prefix, so 333 means 0x333. PS keeps
    // only the low byte, 1C5 becoming C5. PC is set to the second NOP, so one step ends at 0002.
    const CliResult set =
        Run({"step", "nops.hex", "--count", "1", "--set", "R0=1", "--set", "r1=0x22", "--set", "R2=333",
             "--set", "R3=abCD", "--set", "SP=0XFFFE", "--set", "PS=1C5", "--set", "pc=1"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "PC=0002 SP=FFFE PS=C5 R0=0001 R1=0022 R2=0333 R3=ABCD CYCLES=1 INSTRUCTIONS=1\n");

    Program("input.hex", 0, kReadInput);
    // Without --input the input word reads as FFFF. The blanks around the searched text make it
    // match the whole register field.
    EXPECT_NE(Run({"step", "input.hex", "--count", "1"}).out.find(" R1=FFFF "), std::string::npos);
    EXPECT_NE(Run({"step", "input.hex", "--count", "1", "--input", "0x00ab"}).out.find(" R1=00AB "),
              std::string::npos);
}

TEST_F(CliTest, StatsSavesTheExecutionCountsAfterExecuting) {
    Program("nops.hex", 0, kNops);
    const CliResult r = Run({"step", "nops.hex", "--count", "2", "--stats", "counts.csv"});
    EXPECT_EQ(r.status, 0);
    // The file has one line for each of the 65536 addresses, the count right-aligned to six
    // characters. The two NOPs at 0 and 1 ran once each.
    std::string expected = "     1\n     1\n";
    for (int address = 2; address < 0x10000; ++address) expected += "     0\n";
    EXPECT_EQ(ReadFile(dir / "counts.csv"), expected);

    // A file that cannot be written is told on stderr and fails the command; the state is still printed.
    std::filesystem::create_directories(dir / "taken" / "inside");
    // The name belongs to a directory that is not empty, so it can neither be opened for writing
    // nor be cleared away by a plain remove.
    const CliResult failed = Run({"step", "nops.hex", "--count", "2", "--stats", "taken"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("taken"), std::string::npos);
    EXPECT_NE(failed.out.find("INSTRUCTIONS=2"), std::string::npos);
}

TEST_F(CliTest, EveryWriterKeepsASymlinkASymlinkAndTheTargetsPermissionBits) {
    namespace fs = std::filesystem;
    Program("nops.hex", 0, kNops);
    WriteFile(dir / "nops.s", "NOP\n");
    const std::vector<std::pair<std::string, std::vector<std::string>>> writers = {
        {"counts.csv", {"step", "nops.hex", "--count", "1", "--stats", "counts.csv"}},
        {"out.hex", {"asm", "nops.s", "-o", "out.hex"}},
        {"decode_coverage.log", {"coverage"}},
    };
    for (const auto& [name, args] : writers) {
        WriteFile(dir / ("real_" + name), "old");
        // Owner-only permissions differ from what a newly created file usually gets, so a writer
        // that put a new file in place of the target would show up in the permission check.
        fs::permissions(dir / ("real_" + name), fs::perms::owner_read | fs::perms::owner_write);
        // A relative link target is resolved from the link's own directory, so the link finds its
        // neighbour wherever the scratch directory lies.
        fs::create_symlink("real_" + name, dir / name);
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        // is_symlink looks at the link itself, whereas ReadFile and fs::status follow it. Together
        // the checks show that the link survived and that the new text went into the file behind
        // it.
        EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
        EXPECT_NE(ReadFile(dir / name), "old") << name;
        EXPECT_EQ(fs::status(dir / name).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
    // A device is written through and stays a device.
    EXPECT_EQ(Run({"step", "nops.hex", "--count", "1", "--stats", "/dev/null"}).status, 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(CliTest, CtrlCHaltsTheRunPrintsTheLastLineAndExits130) {
    const std::string program = Program("loop.hex", 0, kLoop);
    // The loop has no end of its own and no step limit is given, so only the interrupt stops it.
    // The delay has to outlast start-up and loading: the pattern wants R0=1234 and at least one
    // instruction, which holds only once the first load has executed.
    const CliResult r = RunCli({"run", program}, dir, InterruptAfter(std::chrono::milliseconds(500)));
    EXPECT_EQ(r.status, 130);
    EXPECT_TRUE(std::regex_match(r.out, std::regex("PC=000[03] SP=0000 PS=00 R0=1234 R1=0000 R2=0000 R3=0000 "
                                                   "CYCLES=[0-9]+ INSTRUCTIONS=[1-9][0-9]*\n")))
        << r.out;
}

TEST_F(CliTest, CtrlCStopsTheLoadOfAFifoNobodyWritesTo) {
    // Opening a FIFO for reading blocks until some process opens it for writing, and here none
    // does. The interrupt therefore arrives during the load, before there is any state to print,
    // which is why the output must be empty.
    ASSERT_EQ(mkfifo((dir / "silent.hex").c_str(), 0600), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", "silent.hex"}, {"step", "silent.hex", "--count", "1"}}) {
        const CliResult r = RunCli(args, dir, InterruptAfter(std::chrono::milliseconds(300)));
        EXPECT_EQ(r.status, 130) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
    }
}

TEST_F(CliTest, CtrlCEndsTheWaitForAFifoReaderAt130) {
    const std::string program = Program("loop.hex", 0, kLoop);
    ASSERT_EQ(mkfifo((dir / "stats.fifo").c_str(), 0600), 0);
    // The single step is soon done, and opening the FIFO for writing then blocks for want of a
    // reader. The interrupt has to end that wait, not the run.
    const CliResult r = RunCli({"run", program, "--max-steps", "1", "--stats", "stats.fifo"}, dir,
                               InterruptAfter(std::chrono::milliseconds(300)));
    EXPECT_EQ(r.status, 130) << r.err;
}

TEST_F(CliTest, CtrlCWithBackGoesBackAsFarAsTheStepsAllowAndPrintsTheLastLine) {
    const std::string program = Program("loop.hex", 0, kLoop);
    // A billion steps cannot be done in half a second, so more is asked back than was executed.
    // The step command refuses that with status 2, but after an interrupt the runner must go back
    // as far as it can without complaint. The pattern therefore allows any R0 and a count of 0, as
    // the first load may itself be undone.
    const CliResult r =
        RunCli({"run", program, "--back", "1000000000"}, dir, InterruptAfter(std::chrono::milliseconds(500)));
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::regex_match(r.out, std::regex("PC=000[03] SP=0000 PS=00 R0=[0-9A-F]{4} R1=0000 R2=0000 "
                                                   "R3=0000 CYCLES=[0-9]+ INSTRUCTIONS=[0-9]+\n")))
        << r.out;
}

TEST_F(CliTest, LoadsAHexFileMadeByAnotherTool) {
    // Without objcopy there is nothing to compare with, so the test is skipped and does not fail.
    if (std::system("command -v objcopy > /dev/null 2>&1") != 0) GTEST_SKIP() << "objcopy is not installed";
    // Building the string from a range keeps the program's zero bytes, which a C string would cut
    // short. Raw binary input has no addresses of its own, so objcopy places it at 0, where the
    // expected listing begins.
    WriteFile(dir / "loop.bin", std::string(kLoop.begin(), kLoop.end()));
    const std::string command = "cd '" + dir.string() + "' && objcopy -I binary -O ihex loop.bin loop.hex";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const CliResult r = Run({"listing", "loop.hex"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], " 0000 : D0 34 12 | LD.W    R0, #0x1234");
    EXPECT_EQ(lines[1], " 0003 : F3 00 00 | JMP     0x0000");
}

TEST_F(CliTest, CoverageWritesTheReportInTheCurrentDirectory) {
    const CliResult r = Run({"coverage"});
    EXPECT_EQ(r.status, 0);
    const std::string report = ReadFile(dir / "decode_coverage.log");
    // Only the first line and a minimum length are fixed, so the rest of the report can change
    // without breaking this test.
    EXPECT_EQ(report.rfind("Looking at disassembler coverage...\n", 0), 0u);
    EXPECT_GT(std::count(report.begin(), report.end(), '\n'), 256);
}

}  // namespace
