// run --json and step --json: the final state as one JSON object, which says what the text output says.
#include <nlohmann/json.hpp>

#include "tests/cli/cli_fixture.h"

namespace {

// Stores 5, 4, 3, 2, 1 from 0xA000 up and then jumps to itself at done. The tests rely on the
// addresses at the right: loop is 0x0006 and done is 0x000A. The endless jump lets a step count of
// any size be used up.
const char* const kJsonSource =
    "start:  LD.W    R0, #0x0005\n"  // 0000
    "        LD.W    R2, #0xA000\n"  // 0003
    "loop:   ST.B    (R2++), R0\n"   // 0006
    "        ADDQ    R0, #-1\n"      // 0007
    "        BNE     loop\n"         // 0008
    "done:   JMP     done\n";        // 000A

}  // namespace

// The program runs twice with the same stop, once for each output, and the two are compared.
// --dump is given only to the JSON run because it is refused without --json.
TEST_F(CliTest, JsonStateSaysWhatTheTextLinesSay) {
    WriteFile(dir / "fill.s", kJsonSource);
    const CliResult text = Run({"run", "fill.s", "--break", "done", "--trace"});
    const CliResult json = Run(
        {"run", "fill.s", "--break", "done", "--trace", "--json", "--dump", "A000-A002", "--dump", "loop"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json state = nlohmann::json::parse(json.out);

    // The text's lines: every trace entry, then the final line.
    std::vector<std::string> lines = Lines(text.out);
    // The text ends with the register line. Taking it off leaves exactly the trace entries to
    // compare with the JSON array.
    const std::string last = lines.back();
    lines.pop_back();
    EXPECT_EQ(state["trace"].get<std::vector<std::string>>(), lines);
    // Large enough for the longest line: 54 characters of registers and two labelled counts of up
    // to 20 digits come to 115.
    char expected[160];
    // Rebuilds the text's last line from the JSON numbers, so a register or count that differs
    // between the two outputs shows up as a different string.
    std::snprintf(expected, sizeof expected,
                  "PC=%04X SP=%04X PS=%02X R0=%04X R1=%04X R2=%04X R3=%04X CYCLES=%llu INSTRUCTIONS=%llu",
                  state["registers"]["PC"].get<int>(), state["registers"]["SP"].get<int>(),
                  state["registers"]["PS"].get<int>(), state["registers"]["R0"].get<int>(),
                  state["registers"]["R1"].get<int>(), state["registers"]["R2"].get<int>(),
                  state["registers"]["R3"].get<int>(), state["cycles"].get<unsigned long long>(),
                  state["instructions"].get<unsigned long long>());
    EXPECT_EQ(last, expected);

    EXPECT_EQ(state["pc"], 0x000A);
    EXPECT_EQ(state["pc_label"], "done");
    EXPECT_EQ(state["registers"]["R0"], 0);
    // The last ADDQ brought R0 from 1 to 0 and set Z, which is what let BNE fall through to done.
    EXPECT_EQ(state["flags"]["Z"], true);
    // Each flag is its bit of PS, low bit first.
    const int ps = state["registers"]["PS"].get<int>();
    // The string is indexed by bit number: Z is at index 2, so a PS of 0x04 means that Z alone is
    // true. The parentheses are needed because != binds tighter than &.
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(state["flags"][std::string(1, "INZVXCDU"[bit])], (ps >> bit & 1) != 0) << bit;
    EXPECT_EQ(state["stop"]["kind"], "breakpoint");
    EXPECT_EQ(state["stop"]["text"], "stopped: breakpoint 0x000A (done)");
    // The bytes stored, counting down from 0x05, and a range named by a label.
    EXPECT_EQ(state["memory"][0]["first"], 0xA000);
    // Both ends of a dump range are included, so A000-A002 gives three of the five bytes stored.
    EXPECT_EQ(state["memory"][0]["bytes"], nlohmann::json::array({5, 4, 3}));
    // A label alone is a range of one byte: first and last are both 0x0006.
    EXPECT_EQ(state["memory"][1]["first"], 0x0006);
    EXPECT_EQ(state["memory"][1]["last"], 0x0006);
}

// The loop is over after 2 + 5 * 3 = 17 instructions, and the jump at done fills up the 400. With
// --trace the text lists every entry; without it the JSON falls back on the last 200.
TEST_F(CliTest, JsonWithoutTraceHoldsTheEntriesTheMachineKeeps) {
    WriteFile(dir / "fill.s", kJsonSource);
    const CliResult text = Run({"step", "fill.s", "--count", "400", "--trace"});
    const CliResult json = Run({"step", "fill.s", "--count", "400", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json state = nlohmann::json::parse(json.out);
    std::vector<std::string> lines = Lines(text.out);
    lines.pop_back();
    // Asserted, not expected, because lines.end() - 200 below would point before the start of a
    // shorter vector.
    ASSERT_GE(lines.size(), 200u);
    EXPECT_EQ(state["trace"].get<std::vector<std::string>>(),
              std::vector<std::string>(lines.end() - 200, lines.end()));
    EXPECT_EQ(state["stop"]["kind"], "step_limit");
    // Without --dump the key is still there and holds an empty array, so a reader need not test
    // for it.
    EXPECT_EQ(state["memory"], nlohmann::json::array());
}

// One row for each reason: no --json, a range that runs backwards, an unknown label, and a range
// without its first address.
TEST_F(CliTest, DumpIsRefusedWithoutJsonOrWithABadRange) {
    WriteFile(dir / "fill.s", kJsonSource);
    const std::vector<std::string> refused[] = {
        {"run", "fill.s", "--dump", "A000-A002"},
        {"run", "fill.s", "--json", "--dump", "A002-A000"},
        {"run", "fill.s", "--json", "--dump", "nowhere"},
        {"run", "fill.s", "--json", "--dump", "-A000"},
    };
    for (const auto& args : refused) {
        const CliResult result = Run(args);
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_EQ(result.out, "");
        // The message must name the option, which shows that the run was refused for the dump and
        // not for something else.
        EXPECT_NE(result.err.find("--dump"), std::string::npos) << result.err;
    }
}
