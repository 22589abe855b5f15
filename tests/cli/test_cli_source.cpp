// Assembly sources given straight to run, step and listing: the same output as their HEX files, errors
// with file and line, labels in --break and the label column of listing --symbols.
#include <sstream>

#include "tests/cli/cli_fixture.h"

namespace {

// The loop counts R0 up from 1 (loop is 0x0003), then the data after the code (table is 0x0009).
const char* const kSource =
    "start:  LD.W    R0, #1\n"
    "loop:   ADDQ    R0, #1\n"
    "        BNE     loop\n"
    "        JMP     start\n"
    "table:  .word   0x1234, 0x5678\n";

class CliSourceTest : public CliTest {
protected:
    CliSourceTest() {
        WriteFile(dir / "prog.s", kSource);
        const CliResult assembled = Run({"asm", "prog.s", "-o", "prog.hex"});
        EXPECT_EQ(assembled.status, 0) << assembled.err;
    }
};

TEST_F(CliSourceTest, RunStepAndListingPrintWhatTheHexFilePrints) {
    const std::vector<std::vector<std::string>> commands = {
        {"run", "--max-steps", "50", "--trace"},
        {"run", "--max-steps", "7", "--break", "0006", "--set", "R1=5", "--stats", "stats.csv"},
        {"step", "--count", "9", "--trace", "--vector-base", "FFF0", "--input", "0F0F"},
        {"listing"},
    };
    for (std::vector<std::string> args : commands) {
        args.insert(args.begin() + 1, "prog.s");
        const CliResult fromSource = Run(args);
        args[1] = "prog.hex";
        const CliResult fromHex = Run(args);
        EXPECT_EQ(fromSource.status, fromHex.status) << args[0];
        EXPECT_EQ(fromSource.out, fromHex.out) << args[0];
        EXPECT_EQ(fromSource.err, fromHex.err) << args[0];
    }
}

TEST_F(CliSourceTest, ALabelInBreakStopsWhereItsAddressDoes) {
    const CliResult byAddress = Run({"run", "prog.s", "--break", "0003", "--trace"});
    for (const char* label : {"loop", "start+3"}) {
        const CliResult byLabel = Run({"run", "prog.s", "--break", label, "--trace"});
        EXPECT_EQ(byLabel.status, 0) << byLabel.err;
        EXPECT_EQ(byLabel.out, byAddress.out) << label;
    }
    // Before the program's name too.
    EXPECT_EQ(Run({"run", "--break", "loop", "prog.s", "--trace"}).out, byAddress.out);

    const CliResult unknown = Run({"run", "prog.s", "--break", "nowhere"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("'nowhere'"), std::string::npos) << unknown.err;
    // A HEX file has no names: the text is read as hexadecimal, as it always was.
    const CliResult hex = Run({"run", "prog.hex", "--break", "loop"});
    EXPECT_EQ(hex.status, 2);
    EXPECT_EQ(hex.err.substr(0, hex.err.find('\n')),
              "brontium-cli: bad hexadecimal value 'loop' for --break");
}

// A misspelt name that begins with hexadecimal digits is refused, never read by those digits.
TEST_F(CliSourceTest, AMisspeltNameInBreakIsRefusedForASourceAndAHexFile) {
    for (const char* option : {"--break", "--watch"}) {
        const CliResult source = Run({"run", "prog.s", option, "bad_x"});
        EXPECT_EQ(source.status, 2) << option;
        EXPECT_EQ(source.out, "") << option;
        EXPECT_EQ(source.err.substr(0, source.err.find('\n')),
                  "brontium-cli: 'bad_x' is neither a name of the program nor a hexadecimal address, for " +
                      std::string(option));
        const CliResult hex = Run({"run", "prog.hex", option, "bad_x"});
        EXPECT_EQ(hex.status, 2) << option;
        EXPECT_EQ(hex.err.substr(0, hex.err.find('\n')),
                  "brontium-cli: bad hexadecimal value 'bad_x' for " + std::string(option));
    }
}

TEST_F(CliSourceTest, ListingSymbolsAddsTheLabelColumnAndKeepsTheText) {
    const CliResult plain = Run({"listing", "prog.s"});
    const CliResult symbols = Run({"listing", "--symbols", "prog.s"});
    ASSERT_EQ(symbols.status, 0) << symbols.err;
    std::istringstream plainLines(plain.out), symbolLines(symbols.out);
    std::vector<std::string> columns;
    for (std::string a, b; std::getline(plainLines, a) && std::getline(symbolLines, b);) {
        ASSERT_EQ(b.substr(0, a.size()), a);
        columns.push_back(b.size() > a.size() ? b.substr(41) : "");
    }
    ASSERT_GE(columns.size(), 5u);
    EXPECT_EQ(columns[0], "start:");
    EXPECT_EQ(columns[1], "loop:");
    EXPECT_EQ(columns[2], "-> loop");
    EXPECT_EQ(columns[3], "-> start");
    EXPECT_EQ(columns[4], "table:");
    // A HEX program has no names: the column stays empty.
    EXPECT_EQ(Run({"listing", "prog.hex", "--symbols"}).out, plain.out);
}

TEST_F(CliTest, ASourceWithErrorsExitsOneNamingFileLineAndColumn) {
    WriteFile(dir / "bad.s", "        NOP\n        LD.W    R9, #1\n        BNE     nowhere\n");
    for (const char* command : {"run", "listing"}) {
        const CliResult result = Run({command, "bad.s"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("bad.s:2:", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("\nbad.s:3:17: undefined label 'nowhere'\n"), std::string::npos)
            << result.err;
    }
    const CliResult missing = Run({"run", "missing.asm"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("missing.asm: cannot read the file:", 0), 0u) << missing.err;
}

}  // namespace
