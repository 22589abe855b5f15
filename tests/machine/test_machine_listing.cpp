// Construction, memory fill, reset and the program listing.
#include <cstring>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/machine/machine_fixture.h"

// A simulator is built or taken from the fixture, bytes are put into its memory, and a reset
// decodes the part below 0x8000 into listing lines. The index then maps an address to its line
// number, or to -1 where no instruction starts. Steps execute the decoded lines rather than the
// current bytes, so a test writes its program first and resets afterwards. The remaining checks
// cover what a new simulator holds, how repeatable the memory fill is, and which state a reset
// clears or keeps.
TEST(MachineConstruction, StartsWithZeroRegistersAndEmptyTables) {
    clSimulator m;
    for (int r = REG_R0; r <= REG_VBASE; ++r) EXPECT_EQ(m.Registers()[r], 0) << "register " << r;
    EXPECT_TRUE(m.BreakOnAccess(false));
    EXPECT_TRUE(m.BreakOnAccess(true));
    EXPECT_FALSE(m.Running());
    EXPECT_EQ(m.ListingCount(), 0);
    EXPECT_EQ(m.CycleCount(), 0);
    EXPECT_TRUE(m.Bus().m_writeEnable);
    EXPECT_EQ(m.Bus().m_memory, m.Memory());
    for (int a = 0; a < clSimulator::kMemorySize; ++a) {
        ASSERT_EQ(m.Breakpoints()[a], 0) << a;
        ASSERT_EQ(m.ListingIndex()[a], -1) << a;
        ASSERT_EQ(m.ExecCounts()[a], 0) << a;
    }
}

// Comparing two simulators proves the fill repeatable, and the four fixed bytes tie it to one
// known sequence.
TEST(MachineConstruction, RandomiseMemoryGivesTheSameVariedBytesEveryTime) {
    clSimulator a;
    clSimulator b;
    a.RandomiseMemory();
    b.RandomiseMemory();
    EXPECT_EQ(std::memcmp(a.Memory(), b.Memory(), clSimulator::kMemorySize), 0);
    // Low bytes of the unseeded C library sequence 0x6B8B4567, 0x327B23C6, 0x643C9869, 0x66334873.
    EXPECT_EQ(a.Memory()[0], 0x67);
    EXPECT_EQ(a.Memory()[1], 0xC6);
    EXPECT_EQ(a.Memory()[2], 0x69);
    EXPECT_EQ(a.Memory()[3], 0x73);
    int histogram[256] = {};
    for (int i = 0; i < clSimulator::kMemorySize; ++i) ++histogram[a.Memory()[i]];
    // The first four bytes say nothing about the rest of memory. With 0x10000 bytes each value
    // averages 256 hits, so more than 128 leaves room for chance but fails on a constant or partly
    // filled memory.
    for (int v = 0; v < 256; ++v) EXPECT_GT(histogram[v], 128) << "byte value " << v;
}

TEST(MachineConstruction, RandomiseMemoryWithASeedGivesTheCLibrarySequenceAfterSrand) {
    // Low bytes of rand() after srand(seed); 0 and 1 both give the unseeded sequence.
    const struct {
        // The expected bytes are whole rand() results cut to their low byte: for seed 5, 590011675
        // & 0xFF is 0x1B. The last two seeds have the top bit set, so they also cover values that
        // do not fit a signed int.
        uint32_t seed;
        uint8_t first[3];
    } cases[] = {
        {0, {0x67, 0xC6, 0x69}},
        {1, {0x67, 0xC6, 0x69}},
        {5, {590011675 & 0xFF, 99788765 & 0xFF, 2131925610 & 0xFF}},
        {0x80000000u, {1336741213 & 0xFF, 1210407648 & 0xFF, 1447044896 & 0xFF}},
        {0xFFFFFFFFu, {254925627 & 0xFF, 1205188300 & 0xFF, 366127624 & 0xFF}},
    };
    for (const auto& c : cases) {
        clSimulator m;
        m.RandomiseMemory(c.seed);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m.Memory()[i], c.first[i]) << c.seed << " byte " << i;
    }
}

// Random bytes mix instruction lengths and operands, so the rules are checked without knowing the
// program: lines start at 0, follow each other without gap or overlap, and stop with the first
// instruction that reaches 0x8000.
TEST(MachineListing, RandomImageKeepsTheIndexAndLineInvariants) {
    clSimulator m;
    clRecordingHost host;
    m.RandomiseMemory();
    m.Reset(host);

    ASSERT_GT(m.ListingCount(), 0);
    ASSERT_LE(m.ListingCount(), clSimulator::kMaxListingLines);
    EXPECT_EQ(m.Listing()[0].m_address, 0);
    // Built from the lines themselves, so the final loop also catches stray index entries on
    // operand bytes and from 0x8000 up, which must stay -1.
    int expectedIndex[clSimulator::kMemorySize];
    std::fill_n(expectedIndex, clSimulator::kMemorySize, -1);
    for (int j = 0; j < m.ListingCount(); ++j) {
        const clListingLine& line = m.Listing()[j];
        // Must be an ASSERT, because the length checks below dereference the pointer.
        ASSERT_NE(line.m_pDecode, nullptr);
        ASSERT_LT(line.m_address, 0x8000);
        if (j + 1 < m.ListingCount())
            ASSERT_EQ(m.Listing()[j + 1].m_address, line.m_address + line.m_pDecode->NumBytes()) << j;
        else
            EXPECT_GE(line.m_address + line.m_pDecode->NumBytes(), 0x8000);
        expectedIndex[line.m_address] = j;
    }
    for (int a = 0; a < clSimulator::kMemorySize; ++a) ASSERT_EQ(m.ListingIndex()[a], expectedIndex[a]) << a;
}

TEST_F(MachineTest, ListingPrefixesShowAddressAndBytesForEachLength) {
    Write(0x0000, {0xFF});              // 0000  NOP
    Write(0x0001, {0xD5, 0x12});        // 0001  LD.B R1, #0x12
    Write(0x0003, {0xD0, 0x34, 0x12});  // 0003  LD.W R0, #0x1234
    Write(0x0006, {0xB8, 0x00, 0x90});  // 0006  ST.W 0x9000, R0
    ResetQuietly();

    const char* expected[] = {
        " 0000 : FF       | NOP     ",
        " 0001 : D5 12    | LD.B    R1, #0x12",
        " 0003 : D0 34 12 | LD.W    R0, #0x1234",
        " 0006 : B8 00 90 | ST.W    0x9000, R0",
    };
    // One- and two-byte instructions are padded to the width of three bytes, which keeps the bar
    // in the same column.
    for (int j = 0; j < 4; ++j) EXPECT_STREQ(m.Listing()[j].Text(), expected[j]) << j;
    EXPECT_EQ(m.ListingIndex()[0x0003], 2);
    EXPECT_EQ(m.ListingIndex()[0x0004], -1);
}

// The NOPs from 0x0000 to 0x7FFD give 0x7FFE lines and this instruction one more, hence 0x7FFF.
// Only the start address has to lie below 0x8000; the operand may come from beyond it.
TEST_F(MachineTest, ThreeByteInstructionAt7FFEIsTheLastLineAndShowsBytesPast8000) {
    Write(0x7FFE, {0xD0, 0x34});  // 7FFE  LD.W R0, #0x..34, high byte at 0x8000
    Write(0x8000, {0x12});
    ResetQuietly();

    ASSERT_EQ(m.ListingCount(), 0x7FFF);
    const clListingLine& last = m.Listing()[m.ListingCount() - 1];
    EXPECT_EQ(last.m_address, 0x7FFE);
    EXPECT_STREQ(last.Text(), " 7FFE : D0 34 12 | LD.W    R0, #0x1234");
    EXPECT_EQ(m.ListingIndex()[0x7FFF], -1);
    EXPECT_EQ(m.ListingIndex()[0x8000], -1);
}

// One-byte instructions give the longest possible listing: line number equals address, so the last
// line is 0x7FFF and the count 0x8000.
TEST_F(MachineTest, AllNopImageFillsEveryListingLine) {
    ResetQuietly();
    EXPECT_EQ(m.ListingCount(), clSimulator::kMaxListingLines);
    EXPECT_EQ(m.ListingIndex()[0x7FFF], 0x7FFF);
}

TEST_F(MachineTest, ResetSetsPcResetsTraceAndPeripheralsAndKeepsRegisters) {
    // Five values for the consecutive indices REG_R0 to REG_SP; the last one goes to SP.
    const uint16_t kept[] = {0x1111, 0x2222, 0x3333, 0x4444, 0xA080};
    for (int r = REG_R0; r <= REG_SP; ++r) clSimulatorTestHook::State(m).m_registers[r] = kept[r];
    clSimulatorTestHook::State(m).m_registers[REG_PS] = 0x00A5;
    // The PC is loaded with this value itself at a reset, not with a word read from that address.
    clSimulatorTestHook::State(m).m_registers[REG_VBASE] = 0xFFF0;
    m.EnableBreakpoint(0x0010, true);
    ResetQuietly();
    Step();
    // The step before this started at 0xFFF0, where no listing line exists. Moving the PC to 0
    // lets the next two steps execute NOPs, so the counts, trace, counter and timer hold something
    // for the second reset to clear.
    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0;
    Step();
    Step();
    m.SetBreakOnAccess(false, false);
    m.SelectJoystick(3);
    clSimulatorTestHook::State(m).m_timerCtrl = 7;
    // Drops the hint of the first reset, so that exactly one is expected below.
    host.m_hints.clear();

    m.Reset(host);

    EXPECT_EQ(m.Registers()[REG_PC], 0xFFF0);
    for (int r = REG_R0; r <= REG_SP; ++r) EXPECT_EQ(m.Registers()[r], kept[r]);
    EXPECT_EQ(m.Registers()[REG_PS], 0x00A5);
    EXPECT_EQ(m.Breakpoints()[0x0010], 1);
    // Break settings survive a reset just as breakpoints do, while the joystick goes back to 0 and
    // its input bit is set again.
    EXPECT_FALSE(m.BreakOnAccess(false));
    EXPECT_EQ(Trace(), std::vector<std::string>{"RESET"});
    EXPECT_EQ(m.State().TraceHead(), 0);
    EXPECT_EQ(m.InstructionCount(), 0);
    EXPECT_EQ(m.CycleCount(), 0);
    EXPECT_EQ(m.Counter(), 0);
    EXPECT_EQ(m.Timer(), 0);
    EXPECT_EQ(m.TimerCtrl(), 0);
    EXPECT_EQ(m.Joystick(), 0);
    EXPECT_EQ(m.Input(), 0xFFFF);
    EXPECT_EQ(m.ExecCounts()[0], 0);
    EXPECT_EQ(m.ExecCounts()[0xFFF0], 0);

    ASSERT_EQ(host.m_hints.size(), 1u);
    const clChangeHint& hint = host.m_hints[0];
    EXPECT_TRUE(hint.m_registersChanged);
    EXPECT_TRUE(hint.m_pcChanged);
    EXPECT_TRUE(hint.m_reset);
    EXPECT_FALSE(hint.m_breakpointsChanged);
    EXPECT_FALSE(hint.m_runEnded);
    EXPECT_EQ(hint.m_nWrites, 0);
}

TEST_F(MachineTest, BytesChangedAfterResetDoNotChangeTheListedInstruction) {
    Write(0x0000, {0xD0, 0x34, 0x12});  // 0000  LD.W R0, #0x1234
    ResetQuietly();
    Write(0x0000, {0xD1, 0x00, 0x00});  // now LD.W R1, #0x0000 in memory only

    Step();

    // R0 is the telling register: the new bytes would not load it at all. The listing text
    // likewise keeps the bytes seen at the reset.
    EXPECT_EQ(m.Registers()[REG_R0], 0x1234);
    EXPECT_EQ(m.Registers()[REG_R1], 0x0000);
    EXPECT_STREQ(m.Listing()[0].Text(), " 0000 : D0 34 12 | LD.W    R0, #0x1234");
}
