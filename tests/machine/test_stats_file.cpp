// The statistics file: 65536 lines "%6i\n", written whole or not at all.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/stats_file.h"
#include "tests/machine/machine_fixture.h"

namespace {

namespace fs = std::filesystem;

class StatsFileTest : public MachineTest {
protected:
    // A directory per test and process: tests of other builds may run at the same time.
    StatsFileTest()
        : dir(fs::path(::testing::TempDir()) /
              ("stats_file_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        ResetQuietly();
    }
    ~StatsFileTest() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int FilesIn(const fs::path& where) const {
        return static_cast<int>(std::distance(fs::directory_iterator(where), fs::directory_iterator()));
    }

    fs::path dir;
};

TEST_F(StatsFileTest, OneRightAlignedLinePerAddress) {
    // Step the NOP at 0x0000 twice and count a PC without a listing line.
    Step();
    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0x0000;
    Step();
    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0x9000;
    Step();
    clSimulatorTestHook::ExecCounts(m)[0xFFFE] = 1234567;       // wider than six characters
    clSimulatorTestHook::ExecCounts(m)[0xFFFF] = 5000000000LL;  // past 32 bits

    const fs::path path = dir / "stats.csv";
    ASSERT_TRUE(WriteStatsFile(m, path.string(), host));
    EXPECT_EQ(host.m_messages.size(), 1u);  // only the step's PC-location message

    std::string expected;
    for (int address = 0; address < 0x10000; ++address) expected += "     0\n";
    expected.replace(0x0000 * 7, 7, "     2\n");
    expected.replace(0x9000 * 7, 7, "     1\n");
    expected.replace(0xFFFE * 7, 7, "1234567\n");
    expected.replace(0xFFFE * 7 + 8, 7, "5000000000\n");
    EXPECT_EQ(Read(path), expected);
    EXPECT_EQ(FilesIn(dir), 1);
}

TEST_F(StatsFileTest, ReplacesAnExistingFile) {
    const fs::path path = dir / "stats.csv";
    std::ofstream(path) << std::string(1000000, 'x');
    ASSERT_TRUE(WriteStatsFile(m, path.string(), host));
    EXPECT_EQ(fs::file_size(path), 65536u * 7);
    EXPECT_TRUE(host.m_messages.empty());
}

TEST_F(StatsFileTest, FailureIsToldAndLeavesNoFileBehind) {
    // A directory cannot be replaced by the file; a missing directory cannot hold it.
    const fs::path busy = dir / "busy";
    fs::create_directories(busy / "inside");
    const fs::path missing = dir / "missing" / "stats.csv";

    for (const fs::path& path : {busy, missing}) {
        host.m_messages.clear();
        EXPECT_FALSE(WriteStatsFile(m, path.string(), host));
        ASSERT_EQ(host.m_messages.size(), 1u);
        EXPECT_NE(host.m_messages[0].find(path.string()), std::string::npos) << host.m_messages[0];
    }
    EXPECT_EQ(FilesIn(dir), 1);
    EXPECT_TRUE(fs::is_directory(busy / "inside"));
}

}  // namespace
