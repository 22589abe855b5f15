// Going back after executing: the runner ends where executing fewer steps would have ended.
#include <random>

#include "tests/cli/cli_fixture.h"

namespace {

const char* const kBackPcMessage =
    "The current PC location is either outside the external RAM or else it was not thought to be a valid "
    "code location when the image was originally loaded. Refer to documentation as to how to proceed from "
    "here.\n";

// Whole memory images of random bytes: steps read and write everywhere, break nowhere (the invalid
// regions are only logged) and often end early at a PC where no instruction starts.
TEST_F(CliTest, StepBackEndsAsFewerStepsOnRandomPrograms) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::vector<uint8_t> memory(0x10000);
        for (uint8_t& b : memory) b = static_cast<uint8_t>(random());
        const std::string program = Program("random.hex", 0, memory);

        const long long count = 1 + random() % 3000;
        // Steps done: the instructions, and the step that ended early where no instruction starts.
        const CliResult full = Run({"step", program, "--count", std::to_string(count)});
        const std::size_t at = full.out.find("INSTRUCTIONS=");
        ASSERT_NE(at, std::string::npos);
        const long long done = std::stoll(full.out.substr(at + 13)) + (full.err == kBackPcMessage ? 1 : 0);
        const long long back = random() % (done + 1);

        const CliResult stepped = Run({"step", program, "--count", std::to_string(count), "--back",
                                       std::to_string(back), "--trace", "--stats", "back.csv"});
        const CliResult fewer =
            Run({"step", program, "--count", std::to_string(done - back), "--trace", "--stats", "fewer.csv"});
        EXPECT_EQ(stepped.status, 0) << stepped.err;
        EXPECT_EQ(stepped.out, fewer.out) << "count " << count << " back " << back;
        EXPECT_TRUE(ReadFile(dir / "back.csv") == ReadFile(dir / "fewer.csv"));

        const CliResult tooFar = Run({"step", program, "--count", std::to_string(count), "--back",
                                      std::to_string(done + 1), "--history", "5"});
        EXPECT_EQ(tooFar.status, 2);
        EXPECT_EQ(tooFar.out, "");
        EXPECT_NE(tooFar.err.find("--back " + std::to_string(done + 1)), std::string::npos) << tooFar.err;
    }
}

TEST_F(CliTest, RunBackShowsTheStateAndTraceOfThatStep) {
    // 0000 LD.W R0, #0x1234; 0003 ST.W 0x0010, R0; 0006 ADDQ R0, #1; 0007 JMP 0x0003
    Program("count.hex", 0, {0xD0, 0x34, 0x12, 0xB8, 0x10, 0x00, 0x54, 0xF3, 0x03, 0x00});
    const CliResult ran = Run({"run", "count.hex", "--max-steps", "300", "--back", "100", "--trace"});
    const CliResult stepped = Run({"step", "count.hex", "--count", "200", "--trace"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    // The run's own entry first; the HALT at its end was undone with the steps before it.
    EXPECT_EQ(ran.out, "RUN\n" + stepped.out);
    EXPECT_EQ(Run({"run", "count.hex", "--max-steps", "300", "--history", "10"}).out,
              Run({"run", "count.hex", "--max-steps", "300"}).out);
}

// A history that has dropped its oldest steps still goes back within what it keeps; a --back that the
// trace could not hold within the history's bound is refused before anything runs.
TEST_F(CliTest, BackWorksWithinWhatTheHistoryStillKeepsAndABoundlessTraceIsRefused) {
    Program("count.hex", 0, {0xD0, 0x34, 0x12, 0xB8, 0x10, 0x00, 0x54, 0xF3, 0x03, 0x00});
    const CliResult ran = Run({"run", "count.hex", "--max-steps", "100000", "--history", "100", "--back",
                               "60", "--stats", "r.csv"});
    const CliResult stepped = Run({"step", "count.hex", "--count", "99940", "--stats", "s.csv"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, stepped.out);
    EXPECT_TRUE(ReadFile(dir / "r.csv") == ReadFile(dir / "s.csv"));

    const CliResult refused = Run({"run", "count.hex", "--back", "100000000", "--trace"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("brontium-cli: --back 100000000 with --trace holds the trace entries", 0), 0u)
        << refused.err;
}

}  // namespace
