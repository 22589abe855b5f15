// Machine-state files in the runner: saving where an execution stops, going on from a saved state, and
// the summary of a state.
#include <random>
#include <sstream>

#include "tests/cli/cli_fixture.h"

namespace {

// The lines of text, without "RUN" and "HALT": a run's own entries, which a split run makes twice.
std::vector<std::string> TraceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line != "RUN" && line != "HALT") lines.push_back(line);
    return lines;
}

// The final line of an execution's output, and the trace lines before it.
std::pair<std::string, std::vector<std::string>> Split(const CliResult& result) {
    std::vector<std::string> lines = TraceLines(result.out);
    if (lines.empty()) return {};
    std::string last = lines.back();
    lines.pop_back();
    return {last, lines};
}

// Whole memory images of random bytes: N steps saved and M more from the state end as N+M steps at once,
// with the same final line, statistics file and instruction entries of the trace; for step and for run.
TEST_F(CliTest, SavingAndGoingOnEndsAsOneExecutionOnRandomPrograms) {
    // Comparisons made by step and by run.
    int compared[2] = {};
    for (unsigned seed = 1; seed <= 80 && (compared[0] < 3 || compared[1] < 3); ++seed) {
        std::mt19937 random(seed);
        std::vector<uint8_t> memory(0x10000);
        for (uint8_t& b : memory) b = static_cast<uint8_t>(random());
        const std::string program = Program("random.hex", 0, memory);
        const std::string n = std::to_string(1 + random() % 400);
        const std::string m = std::to_string(1 + random() % 400);
        const std::string total = std::to_string(std::stoll(n) + std::stoll(m));
        const bool run = seed % 2 == 0;
        SCOPED_TRACE("seed " + std::to_string(seed) + (run ? " run " : " step ") + n + " + " + m);
        const std::vector<std::string> count = {run ? "--max-steps" : "--count"};
        const auto exec = [&](std::vector<std::string> args, const std::string& steps) {
            args.insert(args.begin(), run ? "run" : "step");
            args.insert(args.end(), {count[0], steps, "--trace"});
            return Run(args);
        };

        const CliResult first =
            exec({program, "--no-break-low", "--no-break-high", "--save-state", "saved.brstate"}, n);
        ASSERT_EQ(first.status, 0) << first.err;
        // An execution that ended where no instruction starts would count that address again on going on.
        if (!first.err.empty()) continue;
        const CliResult second = exec({"--load-state", "saved.brstate", "--stats", "second.csv"}, m);
        const CliResult whole =
            exec({program, "--no-break-low", "--no-break-high", "--stats", "whole.csv"}, total);
        ASSERT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(second.err, whole.err);
        const auto [firstLast, firstTrace] = Split(first);
        const auto [secondLast, secondTrace] = Split(second);
        const auto [wholeLast, wholeTrace] = Split(whole);
        EXPECT_EQ(secondLast, wholeLast);
        std::vector<std::string> joined = firstTrace;
        joined.insert(joined.end(), secondTrace.begin(), secondTrace.end());
        EXPECT_EQ(joined, wholeTrace);
        EXPECT_TRUE(ReadFile(dir / "second.csv") == ReadFile(dir / "whole.csv"));
        ++compared[run];
    }
    EXPECT_GE(compared[0], 3);
    EXPECT_GE(compared[1], 3);
}

constexpr const char* kStateSource =
    "        .org    0x0000\n"
    "start:  LD.W    R0, #0x7F00\n"
    "        MOVE    SP, R0\n"
    "        JSR     work\n"
    "        JMP     start\n"
    "work:   ADDQ    R1, #1\n"
    "done:   ST.B    0xA005, R1\n"
    "        JMP     work\n";

TEST_F(CliTest, StatePrintsWhatTheFileHolds) {
    WriteFile(dir / "prog.s", kStateSource);
    const CliResult saved = Run({"run", "prog.s", "--break", "done", "--break", "start", "--watch", "A005:w",
                                 "--break-if", "work:R1 == 5", "--save-state", "stop.brstate"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const CliResult state = Run({"state", "stop.brstate"});
    EXPECT_EQ(state.status, 0) << state.err;
    EXPECT_EQ(state.err, "");
    EXPECT_EQ(state.out,
              "program: prog.s\n"
              "PC=000B SP=7EFE PS=00 R0=7F00 R1=0001 R2=0000 R3=0000 CYCLES=12 INSTRUCTIONS=4\n"
              "vector base: 0000\n"
              "stopped: breakpoint 0x000B (done)\n"
              "trace: 7 entries kept of 7\n"
              "breakpoint 0x0000 (start), 0 hits\n"
              "breakpoint 0x000B (done), 1 hit\n"
              "watchpoint A005:w, 0 hits\n"
              "condition 0x000A (work): R1 == 5, 0 hits\n"
              "call 0x000A (work) from 0x0004\n");
    // Going on from it, its stops still stop the run.
    const CliResult on = Run({"run", "--load-state", "stop.brstate", "--why", "--save-state", "on.brstate"});
    EXPECT_EQ(on.status, 0) << on.err;
    EXPECT_EQ(on.err, "stopped: watchpoint Wr.B@A005\n");
    EXPECT_NE(Run({"state", "on.brstate"}).out.find("watchpoint A005:w, 1 hit\n"), std::string::npos);
}

TEST_F(CliTest, AProgramLoadsOverAStateAsALoadWould) {
    WriteFile(dir / "prog.s", kStateSource);
    ASSERT_EQ(Run({"step", "prog.s", "--count", "3", "--break", "done", "--save-state", "s.brstate"}).status,
              0);
    // The load resets PC and the counts; the state's breakpoint stays.
    const CliResult loaded = Run({"run", "--load-state", "s.brstate", "prog.s", "--why"});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.out, Run({"run", "prog.s", "--break", "done"}).out);
    EXPECT_EQ(loaded.err, "stopped: breakpoint 0x000B (done)\n");
}

TEST_F(CliTest, RefusedStatesAndWritesExitOne) {
    WriteFile(dir / "prog.s", kStateSource);
    ASSERT_EQ(Run({"step", "prog.s", "--count", "3", "--save-state", "s.brstate"}).status, 0);
    const std::string good = ReadFile(dir / "s.brstate");
    WriteFile(dir / "cut.brstate", good.substr(0, good.size() - 10));
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"state", "cut.brstate"},
         "Could not open the machine-state file \"cut.brstate\": it is truncated: "},
        {{"run", "--load-state", "cut.brstate"},
         "Could not open the machine-state file \"cut.brstate\": it is truncated: "},
        {{"state", "prog.s"},
         "Could not open the machine-state file \"prog.s\": it is not a machine-state file.\n"},
        {{"step", "prog.s", "--count", "1", "--save-state", "no/such/dir.brstate"},
         "Could not write the machine-state file \"no/such/dir.brstate\": "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const CliResult result = Run(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.substr(0, std::string(c.err).size()), c.err) << result.err;
    }
    EXPECT_EQ(Run({"state"}).status, 2);
    EXPECT_EQ(Run({"state", "a", "b"}).status, 2);
}

}  // namespace
