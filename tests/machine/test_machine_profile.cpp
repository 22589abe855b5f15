// The profile counts: cycles per address, calls per target, reads and writes per byte; how going back
// and a statistics reset treat them; and the flat profile made from them.
#include <algorithm>
#include <numeric>
#include <vector>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/profile_report.h"
#include "simulator/machine/program_file.h"
#include "tests/machine/machine_fixture.h"

namespace {

// Three rounds of a loop that writes a word, reads a word and calls a subroutine.
const char* const kLoop =
    "        .org    0x0000\n"
    "start:  LD.W    R0, #3\n"      // line 2, 0x0000
    "loop:   ST.W    0xA006, R0\n"  // line 3, 0x0003: Wr.B A006, Wr.B A007
    "        LD.W    R1, 0xA004\n"  // line 4, 0x0006: Rd.W A004
    "        JSR     sub\n"         // line 5, 0x0009: the return word at 0x7EFE
    "        ADDQ    R0, #-1\n"     // line 6
    "        BNE     loop\n"        // line 7
    "done:   NOP\n"                 // line 8
    "sub:    RET\n";                // line 9: Rd.W 7EFE

class ProfileTest : public MachineTest {
protected:
    void LoadLoop() {
        ResetQuietly();
        ASSERT_TRUE(LoadAssembledSource(kLoop, "loop.s", m, host).empty());
        clSimulatorTestHook::State(m).m_registers[REG_SP] = 0x7F00;
        Address("done", m_done);
        Address("sub", m_sub);
        m.ToggleBreakpoint(m_done);
    }

    void Address(const char* label, uint16_t& address) {
        ASSERT_TRUE(m.Symbols().LabelAddress(label, address));
    }

    int Cycles(uint16_t address) const {
        return m.Listing()[m.ListingIndex()[address]].m_pDecode->NumCycles();
    }

    std::vector<int64_t> Profile() const {
        return {m.Profile().All(), m.Profile().All() + clProfile::kTables * clProfile::kSize};
    }

    int64_t Sum(const int64_t* counts) const {
        return std::accumulate(counts, counts + clProfile::kSize, 0LL);
    }

    uint16_t m_done = 0;
    uint16_t m_sub = 0;
};

TEST_F(ProfileTest, ALoopCountsCyclesCallsReadsAndWritesExactly) {
    LoadLoop();
    m.SetProfiling(true);
    m.Run(host);
    ASSERT_EQ(m.Registers()[REG_PC], m_done);

    const clProfile& p = m.Profile();
    // Executions times the instruction's cycles, and every cycle of the run counted somewhere.
    for (uint16_t address : {0x0000, 0x0003, 0x0006, 0x0009, static_cast<int>(m_sub)})
        EXPECT_EQ(p.m_cycles[address], m.ExecCounts()[address] * Cycles(address)) << address;
    EXPECT_EQ(m.ExecCounts()[0x0003], 3);
    EXPECT_EQ(Sum(p.m_cycles), m.CycleCount());

    EXPECT_EQ(p.m_calls[m_sub], 3);
    EXPECT_EQ(Sum(p.m_calls), 3);
    // A word read counts for both bytes; writes are logged a byte at a time.
    for (int address : {0xA006, 0xA007, 0x7EFE, 0x7EFF}) EXPECT_EQ(p.m_writes[address], 3) << address;
    for (int address : {0xA004, 0xA005, 0x7EFE, 0x7EFF}) EXPECT_EQ(p.m_reads[address], 3) << address;
    EXPECT_EQ(Sum(p.m_writes), 12);
    EXPECT_EQ(Sum(p.m_reads), 12);
}

TEST_F(ProfileTest, NothingIsCountedWhileProfilingIsOff) {
    LoadLoop();
    m.Run(host);
    EXPECT_EQ(m.ExecCounts()[0x0003], 3);
    const std::vector<int64_t> profile = Profile();
    EXPECT_TRUE(std::all_of(profile.begin(), profile.end(), [](int64_t count) { return count == 0; }));
}

TEST_F(ProfileTest, StepBackTakesOffWhatEachStepAddedAndStatsResetClearsAll) {
    LoadLoop();
    m.SetProfiling(true);
    m.SetRecording(true, 4096);
    std::vector<std::vector<int64_t>> before;
    while (m.Registers()[REG_PC] != m_done) {
        before.push_back(Profile());
        Step();
    }
    // Each point, going back one step at a time: the first replays the segment, the rest undo records.
    for (std::size_t i = before.size(); i-- > 0;) {
        ASSERT_TRUE(m.StepBack(host, 1));
        ASSERT_TRUE(Profile() == before[i]) << "after undoing step " << i;
    }
    // Forward again and then straight back to the start, from the checkpoint.
    m.Run(host);
    ASSERT_TRUE(m.StepBack(host, m.StepsBack()));
    EXPECT_TRUE(Profile() == before.front());

    m.Run(host);
    m.ClearStats();
    EXPECT_EQ(Sum(m.Profile().m_cycles) + Sum(m.Profile().m_reads) + Sum(m.Profile().m_writes) +
                  Sum(m.Profile().m_calls),
              0);
}

TEST_F(ProfileTest, SwitchingProfilingEndsTheHistoryAndTellsTheViews) {
    LoadLoop();
    m.SetRecording(true);
    Step();
    ASSERT_EQ(m.StepsBack(), 1);
    EXPECT_TRUE(m.SetProfiling(true).m_profileChanged);
    EXPECT_TRUE(m.Profiling());
    EXPECT_EQ(m.StepsBack(), 0);
    EXPECT_FALSE(m.SetProfiling(true).m_profileChanged);
    Step();
    EXPECT_TRUE(m.SetProfiling(false).m_profileChanged);
    EXPECT_EQ(m.StepsBack(), 0);
    // The counts stay to be read after profiling stops.
    EXPECT_GT(Sum(m.Profile().m_cycles), 0);
}

TEST_F(ProfileTest, RoutinesRunFromLabelToLabelAndLinesSumTheirStatement) {
    LoadLoop();
    m.SetProfiling(true);
    m.Run(host);

    const clProfileReport routines = BuildProfile(m, clProfileBy::Routine);
    ASSERT_EQ(routines.m_rows.size(), 3u);  // done has not executed
    const clProfileRow& start = routines.m_rows[0];
    EXPECT_EQ(start.m_name, "start");
    EXPECT_EQ(start.m_first, 0x0000);
    EXPECT_EQ(start.m_last, 0x0002);
    EXPECT_EQ(start.m_executions, 1);
    const clProfileRow& loop = routines.m_rows[1];
    EXPECT_EQ(loop.m_name, "loop");
    EXPECT_EQ(loop.m_last, m_done - 1);
    EXPECT_EQ(loop.m_executions, 15);
    const clProfileRow& sub = routines.m_rows[2];
    EXPECT_EQ(sub.m_name, "sub");
    EXPECT_EQ(sub.m_last, m_sub);  // the program ends there
    EXPECT_EQ(sub.m_calls, 3);
    EXPECT_EQ(start.m_cycles + loop.m_cycles + sub.m_cycles, routines.m_totalCycles);
    EXPECT_DOUBLE_EQ(routines.SharePercent(sub), 100.0 * sub.m_cycles / routines.m_totalCycles);

    const clProfileReport lines = BuildProfile(m, clProfileBy::Line);
    ASSERT_EQ(lines.m_rows.size(), 7u);
    EXPECT_EQ(lines.m_rows[1].m_sourceLine, 3);
    EXPECT_EQ(lines.m_rows[1].m_name, "loop");
    EXPECT_EQ(lines.m_rows[1].m_text, "ST.W    0xA006, R0");
    EXPECT_EQ(lines.m_rows[2].m_name, "loop+3");

    std::vector<clProfileRow> hottest = lines.m_rows;
    SortByCycles(hottest);
    for (std::size_t i = 1; i < hottest.size(); ++i) EXPECT_GE(hottest[i - 1].m_cycles, hottest[i].m_cycles);
}

TEST_F(ProfileTest, WithoutASourceRoutinesAreBlocksAndLinesAreAddresses) {
    Write(0x0100, {0x51});  // ADDQ R0, #1 ... then NOPs
    clSimulatorTestHook::State(m).m_registers[REG_VBASE] = 0x0000;
    ResetQuietly();
    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0x0100;
    m.SetProfiling(true);
    for (int i = 0; i < 4; ++i) Step();
    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0x0300;
    Step();

    const clProfileReport blocks = BuildProfile(m, clProfileBy::Routine);
    ASSERT_EQ(blocks.m_rows.size(), 2u);
    EXPECT_EQ(blocks.m_rows[0].m_name, "0x0100-0x01FF");
    EXPECT_EQ(blocks.m_rows[0].m_executions, 4);
    EXPECT_EQ(blocks.m_rows[1].m_name, "0x0300-0x03FF");

    const clProfileReport lines = BuildProfile(m, clProfileBy::Line);
    ASSERT_EQ(lines.m_rows.size(), 5u);
    EXPECT_EQ(lines.m_rows[0].m_first, 0x0100);
    EXPECT_EQ(lines.m_rows[0].m_sourceLine, 0);
    EXPECT_EQ(lines.m_rows[1].m_text, "NOP");
}

TEST(ProfileCsv, QuotesFieldsThatNeedItAndGivesTheShare) {
    clProfileReport report;
    report.m_by = clProfileBy::Line;
    report.m_totalCycles = 8;
    clProfileRow row;
    row.m_sourceLine = 4;
    row.m_first = 0x12;
    row.m_name = "loop+1";
    row.m_text = "LD.W    R0, #\"a,b\"";
    row.m_executions = 2;
    row.m_cycles = 6;
    report.m_rows.push_back(row);
    EXPECT_EQ(ProfileCsv(report),
              "line,address,label,instruction,executions,cycles,share\n"
              "4,0x0012,loop+1,\"LD.W    R0, #\"\"a,b\"\"\",2,6,75.00\n");
    report.m_by = clProfileBy::Routine;
    row.m_name = "main";
    row.m_last = 0x20;
    row.m_calls = 1;
    report.m_rows = {row};
    EXPECT_EQ(ProfileCsv(report),
              "routine,first,last,executions,cycles,share,calls\n"
              "main,0x0012,0x0020,2,6,75.00,1\n");
}

}  // namespace
