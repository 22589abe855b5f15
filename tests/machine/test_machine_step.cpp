// Single steps: the trace text, access violations, the change hint and the PC-without-line stop.
#include <climits>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/machine/machine_fixture.h"

// Each test writes machine code through the fixture, plants registers or counters through the test
// hook, resets, steps, and then compares the trace, the counters and what the host received. The
// reset keeps planted values of R0, SP and PS but takes PC from VBASE, and it leaves RESET as the
// sole trace entry. Index 0 is the newest entry, so the expected lists read from the bottom up.
TEST_F(MachineTest, TraceLinesShowNumberListingRegistersBeforeAndEveryAccess) {
    Write(0x0000, {0xD0, 0x34, 0x12});  // 0000  LD.W R0, #0x1234
    Write(0x0003, {0xB1, 0x00, 0xA0});  // 0003  LD.W R1, 0xA000
    Write(0x0006, {0xB6, 0x00, 0xA0});  // 0006  LD.B R2, 0xA000
    Write(0x0009, {0xBC, 0x10, 0xA0});  // 0009  ST.B 0xA010, R0
    // Stored low byte first, so the word load at 0x0003 reads ABCD while the byte load at 0x0006
    // reads CD alone and leaves R2 at 00CD.
    Write(0xA000, {0xCD, 0xAB});
    clSimulatorTestHook::State(m).m_registers[REG_SP] = 0xA080;
    clSimulatorTestHook::State(m).m_registers[REG_PS] = 0x0140;  // only the low 8 bits are shown
    ResetQuietly();

    for (int i = 0; i < 4; ++i) Step();

    const std::vector<std::string> expected = {
        "    3: 0009 : BC 10 A0 | ST.B    0xA010, R0        || R0[1234] R1[ABCD] R2[00CD] R3[0000] SP[A080] "
        "PS[40]  ||  Wr.34@A010 |",
        "    2: 0006 : B6 00 A0 | LD.B    R2, 0xA000        || R0[1234] R1[ABCD] R2[0000] R3[0000] SP[A080] "
        "PS[42]  ||  Rd.CD@A000 |",
        "    1: 0003 : B1 00 A0 | LD.W    R1, 0xA000        || R0[1234] R1[0000] R2[0000] R3[0000] SP[A080] "
        "PS[40]  ||  Rd.ABCD@A000 |",
        "    0: 0000 : D0 34 12 | LD.W    R0, #0x1234       || R0[0000] R1[0000] R2[0000] R3[0000] SP[A080] "
        "PS[40]  || ",
        "RESET",
    };
    EXPECT_EQ(Trace(), expected);
}

TEST_F(MachineTest, InstructionNumberKeepsOneLeadingBlankAndCountsGrowPast32Bits) {
    ResetQuietly();
    clSimulatorTestHook::State(m).m_instructionCount = 12345;
    Step();
    EXPECT_EQ(m.TraceEntry(0).substr(0, 7), " 12345:");

    // Both counters start at the limit of a 32-bit type. The NOP at PC adds one instruction and
    // one cycle, which gives 2147483648 and 4294967296, values that int and unsigned int
    // respectively cannot hold.
    clSimulatorTestHook::State(m).m_instructionCount = INT_MAX;
    clSimulatorTestHook::State(m).m_cycleCount = UINT_MAX;
    Step();
    EXPECT_EQ(m.TraceEntry(0).substr(0, 12), " 2147483647:");
    EXPECT_EQ(m.InstructionCount(), 2147483648LL);
    EXPECT_EQ(m.CycleCount(), 4294967296LL);

    clSimulatorTestHook::State(m).m_instructionCount = 12345678901LL;
    Step();
    EXPECT_EQ(m.TraceEntry(0).substr(0, 13), " 12345678901:");
    EXPECT_EQ(m.InstructionCount(), 12345678902LL);
    EXPECT_EQ(m.CycleCount(), 4294967297LL);
}

// The word goes out as two byte writes, 34 to 0x9000 and then 12 to 0x9001. Each gets its own
// violation entry after the instruction's line, so 0x9001 is the newest and stands on top.
TEST_F(MachineTest, WordWriteToInvalidRegionGivesTwoViolationsAboveTheLine) {
    Write(0x0000, {0xB8, 0x00, 0x90});  // 0000  ST.W 0x9000, R0
    clSimulatorTestHook::State(m).m_registers[REG_R0] = 0x1234;
    ResetQuietly();

    bool violation = false;
    m.Step(host, violation);

    EXPECT_TRUE(violation);
    EXPECT_TRUE(host.m_messages.empty());  // a single step only traces it
    const std::vector<std::string> expected = {
        "Access violation : Wr @ 0x9001",
        "Access violation : Wr @ 0x9000",
        "    0: 0000 : B8 00 90 | ST.W    0x9000, R0        || R0[1234] R1[0000] R2[0000] R3[0000] SP[0000] "
        "PS[00]  ||  Wr.34@9000 | Wr.12@9001 |",
        "RESET",
    };
    EXPECT_EQ(Trace(), expected);
    ASSERT_EQ(host.m_hints.size(), 1u);
    EXPECT_EQ(host.m_hints[0].m_nWrites, 2);
    EXPECT_EQ(host.m_hints[0].m_writes[0], 0x9000);
    EXPECT_EQ(host.m_hints[0].m_writes[1], 0x9001);
    EXPECT_TRUE(host.m_hints[0].m_registersChanged);
    EXPECT_TRUE(host.m_hints[0].m_pcChanged);
    EXPECT_FALSE(host.m_hints[0].m_reset);
}

// Byte stores at the region edges: which count as violations and whether each break flag applies.
TEST_F(MachineTest, ViolationRegionsAndTheirBreakFlags) {
    struct Case {
        int address;
        bool lowFlag, highFlag;
        bool traced, breaks;
    };
    // The low flag decides about the break at 0x9000 and 0x9FFF, the high flag at 0xA100 and
    // 0xFFFF. With its flag off a store is still traced: 0x9FFF with lowFlag false adds the entry
    // but reports no violation.
    const Case cases[] = {
        {0x8FFF, true, true, false, false}, {0x9000, true, true, true, true},
        {0x9FFF, true, true, true, true},   {0x9FFF, false, true, true, false},
        {0xA000, true, true, false, false}, {0xA0FF, true, true, false, false},
        {0xA100, true, true, true, true},   {0xA100, true, false, true, false},
        {0xFFFF, true, true, true, true},   {0x7FFF, true, true, false, false},
    };
    for (const Case& c : cases) {
        Write(0x0000, {0xBC, static_cast<uint8_t>(c.address),
                       static_cast<uint8_t>(c.address >> 8)});  // ST.B addr, R0
        m.SetBreakOnAccess(false, c.lowFlag);
        m.SetBreakOnAccess(true, c.highFlag);
        ResetQuietly();
        // Starts as the opposite of the expected result, so the check fails if Step leaves it
        // unset.
        bool violation = !c.breaks;
        m.Step(host, violation);
        EXPECT_EQ(violation, c.breaks) << std::hex << c.address;
        EXPECT_EQ(m.TraceCount(), c.traced ? 3 : 2) << std::hex << c.address;
    }
}

TEST_F(MachineTest, PcWithoutListingLineShowsMessageAndOnlyCountsTheAddress) {
    // The reset loads PC from VBASE, which sends the step to an address where no listing line
    // starts.
    clSimulatorTestHook::State(m).m_registers[REG_VBASE] = 0xFFF0;
    ResetQuietly();
    const uint8_t before = m.Memory()[0x8000];

    bool violation = true;
    m.Step(host, violation);

    EXPECT_FALSE(violation);
    EXPECT_EQ(host.m_messages, std::vector<std::string>{kNoLineMessage});
    EXPECT_TRUE(host.m_hints.empty());
    EXPECT_EQ(Trace(), std::vector<std::string>{"RESET"});
    EXPECT_EQ(m.ExecCounts()[0xFFF0], 1);
    EXPECT_EQ(m.Registers()[REG_PC], 0xFFF0);
    EXPECT_EQ(m.InstructionCount(), 0);
    EXPECT_EQ(m.CycleCount(), 0);
    EXPECT_EQ(m.Memory()[0x8000], before);  // peripheral words not written
}

TEST_F(MachineTest, RingKeepsTheNewest200Entries) {
    ResetQuietly();
    // Read after the reset, whose own entry is part of the total. The 200 steps that follow push
    // RESET out of the ring.
    const long long totalAfterReset = m.TraceTotal();
    for (int i = 0; i < 200; ++i) Step();

    ASSERT_EQ(m.TraceCount(), 200);
    EXPECT_EQ(m.TraceTotal(), totalAfterReset + 200);
    EXPECT_EQ(m.TraceEntry(199).substr(0, 6), "    0:");
    EXPECT_EQ(m.TraceEntry(0).substr(0, 6), "  199:");
    EXPECT_EQ(m.TraceEntry(200), "");
    EXPECT_EQ(m.TraceEntry(-1), "");

    Step();
    EXPECT_EQ(m.TraceCount(), 200);
    EXPECT_EQ(m.TraceEntry(199).substr(0, 6), "    1:");
    EXPECT_EQ(
        m.TraceEntry(0),
        "  200: 00C8 : FF       | NOP                       || R0[0000] R1[0000] R2[0000] R3[0000] SP[0000] "
        "PS[00]  || ");
}

TEST_F(MachineTest, AppendTraceKeepsAnyTextAsTheNewestEntry) {
    ResetQuietly();
    m.AppendTrace("SET VECTOR BASE 0xFFF0");
    // The percent sign would be lost or misread if the text were used as a format string.
    m.AppendTrace("100% done");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"100% done", "SET VECTOR BASE 0xFFF0", "RESET"}));
}

TEST_F(MachineTest, ExecutionCountsGrowPerStepAndClearStatsZeroesThem) {
    ResetQuietly();
    Step();
    // Puts the second step on address 0 again; the third then runs address 1, which gives counts
    // of 2 and 1.
    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0;
    Step();
    Step();
    EXPECT_EQ(m.ExecCounts()[0], 2);
    EXPECT_EQ(m.ExecCounts()[1], 1);

    m.ClearStats();
    EXPECT_EQ(m.ExecCounts()[0], 0);
    EXPECT_EQ(m.ExecCounts()[1], 0);
}

TEST(MachineChangeHint, StartsEmptyListsTheFirstFourWritesAndRangesTheRest) {
    clChangeHint hint;
    EXPECT_FALSE(hint.m_breakpointsChanged || hint.m_registersChanged || hint.m_pcChanged ||
                 hint.m_runEnded || hint.m_reset);
    EXPECT_GT(hint.m_rangeFirst, hint.m_rangeLast);
    // The first four addresses fill m_writes. The other three, 0x1234, 0xA0FF and 0x0100, widen
    // the range to 0x0100-0xA0FF; 0x0005 is listed and so does not pull the lower end down.
    for (int address : {0xA000, 0xA001, 0x0005, 0x9000, 0x1234, 0xA0FF, 0x0100}) hint.AddWrite(address);
    ASSERT_EQ(hint.m_nWrites, 4);
    EXPECT_EQ(hint.m_writes[0], 0xA000);
    EXPECT_EQ(hint.m_writes[3], 0x9000);
    EXPECT_EQ(hint.m_rangeFirst, 0x0100);
    EXPECT_EQ(hint.m_rangeLast, 0xA0FF);
}
