// The run-speed bench's programs stay what the bench needs: each assembles and loops for as long as it is
// run, never stopping on a violation, a breakpoint or a PC without an instruction.
#include <filesystem>

#include "tests/cli/cli_fixture.h"

TEST_F(CliTest, BenchProgramsRunToTheirStepLimit) {
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BRONTIUM_BENCH_PROGRAMS)) {
        if (entry.path().extension() != ".s") continue;
        ++programs;
        SCOPED_TRACE(entry.path().filename().string());
        const CliResult result = Run({"run", entry.path().string(), "--max-steps", "200000", "--why"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "stopped: step_limit\n");
    }
    EXPECT_GE(programs, 9);
}
