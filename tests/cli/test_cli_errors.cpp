// The runner's exit statuses: usage errors (2), and programs that do not load to their end record or
// output that cannot be written (1).
#include <sys/wait.h>

#include <cstdlib>

#include "tests/cli/cli_fixture.h"

namespace {

using Args = std::vector<std::string>;

TEST_F(CliTest, HelpPrintsTheUsageOnStandardOutput) {
    const CliResult r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage:\n", 0), 0u);
    EXPECT_EQ(r.err, "");
}

TEST_F(CliTest, UsageErrorsPrintTheUsageOnStandardErrorAndExecuteNothing) {
    // The program itself is valid, a single NOP, so a refusal can only come from the arguments.
    WriteFile(dir / "p.hex", HexProgram(0, {0xFF}));
    // Beside missing and surplus words, the cases cover numbers just out of range (a breakpoint of
    // 10000 is one past FFFF), a register that does not exist, and options given to the wrong
    // command: --count belongs to step and --max-steps to run.
    const Args cases[] = {
        {},
        {"fly", "p.hex"},
        {"listing"},
        {"listing", "p.hex", "more.hex"},
        {"run"},
        {"run", "p.hex", "p.hex"},
        {"run", "p.hex", "--fast"},
        {"run", "p.hex", "--break"},
        {"run", "p.hex", "--break", "12G4"},
        {"run", "p.hex", "--break", "10000"},
        {"run", "p.hex", "--break", "0x"},
        {"run", "p.hex", "--set", "R4=1"},
        {"run", "p.hex", "--set", "R0"},
        {"run", "p.hex", "--set", "R0=-1"},
        {"run", "p.hex", "--vector-base", "1234"},
        {"run", "p.hex", "--input", "x"},
        {"run", "p.hex", "--max-steps", "0"},
        {"run", "p.hex", "--max-steps", "ten"},
        {"run", "p.hex", "--count", "1"},
        {"step", "p.hex"},
        {"step", "p.hex", "--count", "-1"},
        {"step", "p.hex", "--count", "2", "--max-steps", "1"},
        {"coverage", "now"},
    };
    for (const Args& args : cases) {
        const CliResult r = Run(args);
        std::string joined;
        for (const std::string& arg : args) joined += arg + " ";
        SCOPED_TRACE(joined);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.err.rfind("brontium-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("\nUsage:\n"), std::string::npos);
    }
    // The coverage case has a surplus word and must be refused before its report is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "decode_coverage.log"));
}

TEST_F(CliTest, AProgramThatDoesNotReachItsEndRecordFailsWithTheLoaderMessage) {
    // The bytes 01 and FE add up to FF, not to zero in the low byte; FF would have been the
    // matching checksum, as in the next file.
    WriteFile(dir / "checksum.hex", ":0100000000FE\n:00000001FF\n");
    WriteFile(dir / "noend.hex", ":0100000000FF\n");
    WriteFile(dir / "type.hex", ":0100000000FF\n:020000040000FA\n:00000001FF\n");
    // The explicit length keeps the four NUL bytes, where the string would otherwise end. The
    // literal is split because E is a hexadecimal digit and would be read as part of the \x7F
    // escape.
    WriteFile(dir / "binary.hex", std::string("\x7F"
                                              "ELF\0\0\0\0",
                                              8));
    // Linux lets a directory be opened for reading and fails only the read, so this differs from a
    // missing file, yet both must give the same message.
    std::filesystem::create_directories(dir / "folder.hex");
    const std::pair<Args, std::string> cases[] = {
        {{"run", "missing.hex"}, "Could not open file.\n"},
        {{"listing", "folder.hex"}, "Could not open file.\n"},
        {{"step", "checksum.hex", "--count", "1"},
         "Checksum mismatch\nchecksum.hex:1: the load stopped at this line\n"},
        {{"run", "noend.hex", "--max-steps", "1"},
         "Error in, or end of, file before finding end record.\nnoend.hex:1: the file ends here, before an "
         "end "
         "record\n"},
        {{"listing", "type.hex"},
         "Record type not handled (not 0 or 1)\ntype.hex:2: the load stopped at this line\n"},
        {{"run", "binary.hex", "--trace"},
         "Badly formed hex record\nbinary.hex:1: the load stopped at this line\n"},
    };
    for (const auto& [args, message] : cases) {
        const CliResult r = Run(args);
        SCOPED_TRACE(args[0] + " " + args[1]);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, message);
    }
}

TEST_F(CliTest, ASkippedRecordIsToldButTheProgramStillRuns) {
    // The first record's count says 2 bytes but it holds one.
    WriteFile(dir / "skip.hex", ":02000000FFFF\n:00000001FF\n");
    // A wrong length drops the record but lets the load reach the end record, hence status 0 where
    // a wrong checksum gives 1. The checksum here does hold: 02 + FF + FF = 0x200.
    const CliResult r = Run({"step", "skip.hex", "--count", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Badly formed hex record (length wrong)\n");
    EXPECT_NE(r.out.find("INSTRUCTIONS=1\n"), std::string::npos);
}

TEST_F(CliTest, OutputThatCannotBeWrittenFailsTheCommand) {
    // 0000 NOP; 0001 JMP 0x0000: a run that only --max-steps ends.
    WriteFile(dir / "p.hex", HexProgram(0, {0xFF, 0xF3, 0x00, 0x00}));
    const std::string cli = BRONTIUM_CLI_PATH;
    // The commands differ in how much they print: a short text can stay buffered until the final
    // flush, while the trace of 100000 steps has to fail during the run.
    const char* const commands[] = {"--help", "listing p.hex", "run p.hex --max-steps 3",
                                    "run p.hex --trace --max-steps 100000", "step p.hex --count 2"};
    // Writes to /dev/full fail for lack of space, whereas >&- starts the runner with no standard
    // output at all.
    for (const char* const redirection : {">/dev/full", ">&-"}) {
        for (const char* const command : commands) {
            const std::string line = std::string(command) + " " + redirection;
            SCOPED_TRACE(line);
            // The shell passes on the runner's own status, and a runner killed by a signal would
            // show as 128 plus the signal number, not as 1.
            const std::string shell =
                "cd '" + dir.string() + "' && '" + cli + "' " + line + " 2>err.txt; exit $?";
            const int status = std::system(shell.c_str());
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_EQ(ReadFile(dir / "err.txt").rfind("brontium-cli: cannot write to standard output: ", 0),
                      0u)
                << ReadFile(dir / "err.txt");
        }
    }
}

}  // namespace
