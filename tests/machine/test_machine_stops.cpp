// Watchpoints and conditional breakpoints stopping a run, and what they leave in the trace.
#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/machine/machine_fixture.h"

namespace {

struct WatchCase {
    clWatchpoint watch;
    uint16_t stopPc;
    const char* entry;  // the newest trace entry once the run stops
};

class StopsTest : public MachineTest {
protected:
    // Four accesses to internal RAM, then NOPs up to a breakpoint that ends any run the watch misses.
    void WriteAccesses() {
        WriteInternalAccesses();
        m.EnableBreakpoint(0x0010, true);
        ResetQuietly();
    }

    // A counting loop: R0 is k each time PC reaches 0x0004.
    void WriteLoop() {
        Write(0x0000, {0xD0, 0x00, 0x00});  // 0000  LD.W R0, #0
        Write(0x0003, {0x54});              // 0003  ADDQ R0, #1
        Write(0x0004, {0xE0, 0xFD});        // 0004  BUC 0x0003
        ResetQuietly();
    }

    void AddCondition(uint16_t address, const char* text, uint32_t hitCount = 0) {
        clConditionalBreakpoint breakpoint;
        breakpoint.m_address = address;
        ASSERT_EQ(ParseCondition(text, breakpoint.m_condition), "");
        breakpoint.m_hitCount = hitCount;
        m.EditStops([&](clStops& stops) { stops.AddCondition(breakpoint); });
    }
};

TEST_F(StopsTest, AWatchpointStopsAfterTheFirstAccessOfItsKindInItsRange) {
    using K = clWatchKind;
    const WatchCase cases[] = {
        {{0xA005, 0xA005, K::Write}, 0x0009, "WATCHPOINT Wr.B@A005"},
        {{0xA004, 0xA004, K::Read}, 0x0006, "WATCHPOINT Rd.W@A004"},
        {{0xA005, 0xA005, K::Read}, 0x0010, "BREAKPOINT"},  // the word read is logged at A004 only
        {{0xA005, 0xA005, K::Either}, 0x0009, "WATCHPOINT Wr.B@A005"},
        {{0xA007, 0xA0FF, K::Write}, 0x000C, "WATCHPOINT Wr.B@A007"},
        {{0xA000, 0xA00F, K::Write}, 0x0009, "WATCHPOINT Wr.B@A005"},
        {{0xA003, 0xA003, K::Read}, 0x0010, "BREAKPOINT"},  // the word read starts above it
        {{0xA004, 0xA004, K::Write}, 0x0010, "BREAKPOINT"},
        {{0xA005, 0xA005, K::Write, false}, 0x0010, "BREAKPOINT"},  // disabled
        {{0x0003, 0x0009, K::Either}, 0x0010, "BREAKPOINT"},        // fetches are not accesses
    };
    for (const WatchCase& c : cases) {
        m.EditStops([&](clStops& stops) {
            stops = clStops();
            stops.AddWatchpoint(c.watch);
        });
        WriteAccesses();
        m.Run(host);
        EXPECT_EQ(m.Registers()[REG_PC], c.stopPc) << c.entry;
        EXPECT_EQ(m.TraceEntry(0), c.entry);
    }
}

TEST_F(StopsTest, WatchpointEntrySitsAboveItsInstructionAndBesideABreakpoint) {
    m.EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA005, 0xA005, clWatchKind::Write}); });
    m.EnableBreakpoint(0x0009, true);
    WriteAccesses();
    m.Run(host);

    const std::vector<std::string> trace = Trace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0], "BREAKPOINT");
    EXPECT_EQ(trace[1], "WATCHPOINT Wr.B@A005");
    EXPECT_EQ(trace[2].substr(0, 29), "    2: 0006 : BC 05 A0 | ST.B");
    EXPECT_TRUE(host.m_messages.empty());

    // A run that goes on from there meets no stale access: the next stop is the breakpoint at 0x0010.
    m.Run(host);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0010);
    EXPECT_EQ(m.TraceEntry(0), "BREAKPOINT");
}

TEST_F(StopsTest, APcWithoutAListingLineShowsNoWatchpointOfThePreviousStep) {
    m.EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA005, 0xA005, clWatchKind::Write}); });
    WriteAccesses();
    m.Run(host);
    ASSERT_EQ(m.TraceEntry(0), "WATCHPOINT Wr.B@A005");

    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0x9000;
    m.Run(host);
    EXPECT_EQ(host.m_messages, std::vector<std::string>{kNoLineMessage});
    EXPECT_EQ(m.TraceEntry(0), "RUN");
}

TEST_F(StopsTest, AConditionStopsAtItsAddressWhenItHoldsFromItsHitCountOn) {
    WriteLoop();
    AddCondition(0x0004, "R0 == 5");
    m.Run(host);
    EXPECT_EQ(m.Registers()[REG_R0], 5);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0004);
    EXPECT_EQ(m.InstructionCount(), 10);
    EXPECT_EQ(m.TraceEntry(0), "BREAKPOINT");

    // The third time R0 >= 7 holds at 0x0004 is R0 = 9; from then on every time.
    m.EditStops([&](clStops& stops) { stops.RemoveCondition(0); });
    AddCondition(0x0004, "R0 >= 7", 3);
    m.Run(host);
    EXPECT_EQ(m.Registers()[REG_R0], 9);
    m.Run(host);
    EXPECT_EQ(m.Registers()[REG_R0], 10);
    EXPECT_EQ(m.Stops().Conditions()[0].m_hits, 4u);

    // A reset starts the count again.
    ResetQuietly();
    EXPECT_EQ(m.Stops().Conditions()[0].m_hits, 0u);
    m.Run(host);
    EXPECT_EQ(m.Registers()[REG_R0], 9);
}

TEST_F(StopsTest, OnlyEnabledEntriesArmTheRun) {
    EXPECT_FALSE(m.Stops().Armed());
    m.EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA000, 0xA000, clWatchKind::Read, false}); });
    EXPECT_FALSE(m.Stops().Armed());
    m.EditStops([&](clStops& stops) { stops.SetWatchpoint(0, {0xA000, 0xA000, clWatchKind::Read, true}); });
    EXPECT_TRUE(m.Stops().Armed());
    m.EditStops([&](clStops& stops) { stops.RemoveWatchpoint(0); });
    EXPECT_FALSE(m.Stops().Armed());

    // A disabled condition never stops: the loop runs to the plain breakpoint.
    WriteLoop();
    AddCondition(0x0004, "R0 == 2");
    clConditionalBreakpoint disabled = m.Stops().Conditions()[0];
    disabled.m_enabled = false;
    m.EditStops([&](clStops& stops) { stops.SetCondition(0, disabled); });
    EXPECT_FALSE(m.Stops().Armed());
    m.EnableBreakpoint(0x0003, true);
    m.Run(host);
    m.Run(host);
    m.Run(host);
    EXPECT_EQ(m.Registers()[REG_R0], 2);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0003);
}

TEST_F(StopsTest, DisabledBreakpointsKeepTheirAddressUntilSetAgainOrRemoved) {
    m.EnableBreakpoint(0x0010, true);
    m.EnableBreakpoint(0x0010, false);
    EXPECT_EQ(m.Breakpoints()[0x0010], 0);
    EXPECT_EQ(m.Stops().DisabledBreakpoints(), std::vector<uint16_t>{0x0010});
    m.EnableBreakpoint(0x0010, true);
    EXPECT_EQ(m.Breakpoints()[0x0010], 1);
    EXPECT_TRUE(m.Stops().DisabledBreakpoints().empty());
    m.EnableBreakpoint(0x0010, false);
    m.RemoveBreakpoint(0x0010);
    EXPECT_TRUE(m.Stops().DisabledBreakpoints().empty());
}

}  // namespace
