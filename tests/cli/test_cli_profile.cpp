// The profile command on the subroutines example: the flat profile as text, CSV and JSON, and its
// own options.
#include <nlohmann/json.hpp>

#include "tests/cli/cli_fixture.h"

namespace {

const std::string kExample = std::string(BRONTIUM_EXAMPLES_DIR) + "/subroutines.s";

TEST_F(CliTest, ProfilePrintsRoutinesByShareThenTheHottestLines) {
    const CliResult result = Run({"profile", kExample, "--break", "done", "--top", "3"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 13u) << result.out;
    EXPECT_EQ(lines[0], "Profile: 182 instructions, 634 cycles");
    EXPECT_EQ(lines[2], "Routines by share of cycles:");
    // The share is the routine's part of all cycles: 200 / 634 = 31.55%.
    EXPECT_EQ(lines[4], "  31.55%          200           40          0  fa_recurse (0x004F-0x005A)");
    EXPECT_EQ(lines[8], "Hottest lines:");
    // The label is the nearest routine plus an offset: 0x004F + 9 = 0x0058.
    EXPECT_EQ(lines[10], "  14.20%           90            5     81  0x0058   fa_recurse+9      MULU");
}

// Without --top every routine is listed: the header and eight rows make nine lines.
TEST_F(CliTest, ProfileAsCsvIsOneTableWithAHeader) {
    CliResult result = Run({"profile", kExample, "--break", "done", "--format", "csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 9u) << result.out;
    EXPECT_EQ(lines[0], "routine,first,last,executions,cycles,share,calls");
    // factorial(6) is called once and calls itself five times; the vectors take the three TRAPs.
    EXPECT_EQ(lines[4], "factorial,0x0043,0x004E,26,72,11.36,6");
    // Code that belongs to no label is named by its address range. Entries by TRAP count as calls,
    // as those by a call instruction do.
    EXPECT_EQ(lines[6], "0x0000-0x000F,0x0000,0x000F,4,16,2.52,3");

    // --by line replaces the routine table instead of adding a second one. With --top 1 the output
    // is short enough to compare whole, which also fixes the header and the final newline.
    result = Run({"profile", kExample, "--break", "done", "--format", "csv", "--by", "line", "--top", "1"});
    EXPECT_EQ(result.out,
              "line,address,label,instruction,executions,cycles,share\n"
              "81,0x0058,fa_recurse+9,MULU,5,90,14.20\n");
}

// --top 1000 is far above the number of rows, so nothing is cut off. With a smaller limit the sums
// below would fall short of the totals.
TEST_F(CliTest, ProfileAsJsonAddsUpToTheCyclesRun) {
    const CliResult result =
        Run({"profile", kExample, "--break", "done", "--format", "json", "--top", "1000"});
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["instructions"], 182);
    EXPECT_EQ(json["cycles"], 634);
    long long cycles = 0, calls = 0;
    double share = 0;
    for (const auto& routine : json["routines"]) {
        cycles += routine["cycles"].get<long long>();
        calls += routine["calls"].get<long long>();
        share += routine["share"].get<double>();
    }
    EXPECT_EQ(cycles, 634);
    EXPECT_EQ(calls, 11);  // six factorials, sum_table, triple and three TRAPs
    // The sum of doubles needs a tolerance, but one this small also asks for unrounded shares:
    // values cut to two decimals, such as 31.55 for 200 / 634, could miss 100 by a hundredth.
    EXPECT_NEAR(share, 100.0, 1e-9);
    const auto& hottest = json["lines"][0];
    EXPECT_EQ(hottest["line"], 81);
    EXPECT_EQ(hottest["address"], "0x0058");
    EXPECT_EQ(hottest["instruction"], "MULU");
    long long executions = 0;
    for (const auto& line : json["lines"]) {
        // Lines that never ran are not listed, so no entry has a count of 0.
        EXPECT_GT(line["executions"].get<long long>(), 0);
        executions += line["executions"].get<long long>();
    }
    EXPECT_EQ(executions, 182);
}

// Each row is added to a command that is otherwise valid, so its option is the only thing to
// refuse. "--top" stands last with no value, which must give a message of its own, and "--count"
// is a known option that belongs to another command.
TEST_F(CliTest, ProfileRefusesBadOptionsOfItsOwnAndOfRun) {
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"--format", "xml"}, "--format is text, csv or json, not 'xml'"},
        {{"--by", "file"}, "--by is routine or line, not 'file'"},
        {{"--top", "0"}, "--top needs a count of at least 1, not '0'"},
        {{"--top"}, "--top needs a value"},
        {{"--count", "3"}, "--count is an option of step only"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"profile", kExample};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult result = Run(args);
        EXPECT_EQ(result.status, 2) << c.reason;
        // Only the first line of the error output is compared, and it must match exactly; further
        // lines may follow it.
        EXPECT_EQ(Lines(result.err).front(), "brontium-cli: " + c.reason);
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
