// Runs: how they stop (breakpoint, halt, violation, PC without a line), how slices divide them and what
// they tell the host.
#include <algorithm>
#include <climits>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/machine/machine_fixture.h"

TEST_F(MachineTest, RunStartedOnABreakpointExecutesItAndStopsAtTheNext) {
    m.EnableBreakpoint(0x0000, true);
    m.EnableBreakpoint(0x0002, true);
    ResetQuietly();

    m.Run(host);

    EXPECT_FALSE(m.Running());
    EXPECT_EQ(m.Registers()[REG_PC], 0x0002);
    EXPECT_EQ(m.InstructionCount(), 2);
    EXPECT_TRUE(host.m_messages.empty());
    const std::vector<std::string> trace = Trace();
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_EQ(trace[0], "BREAKPOINT");
    EXPECT_EQ(trace[1].substr(0, 6), "    1:");
    EXPECT_EQ(trace[2].substr(0, 6), "    0:");
    EXPECT_EQ(trace[3], "RUN");
    EXPECT_EQ(trace[4], "RESET");
    // The two steps wrote nothing and are told together, then comes the run-ended hint alone.
    ASSERT_EQ(host.m_hints.size(), 2u);
    EXPECT_TRUE(host.m_hints[0].m_registersChanged);
    EXPECT_TRUE(host.m_hints[0].m_pcChanged);
    EXPECT_FALSE(host.m_hints[0].m_runEnded);
    EXPECT_TRUE(host.m_hints[1].m_runEnded);
    EXPECT_FALSE(host.m_hints[1].m_registersChanged);
    EXPECT_FALSE(host.m_hints[1].m_pcChanged);
}

TEST_F(MachineTest, SlicesStopAtTheirLimitAndAHaltBetweenThemEndsTheRun) {
    ResetQuietly();
    EXPECT_EQ(m.RunSlice(host, 10), 0);  // not running: nothing happens
    EXPECT_EQ(m.InstructionCount(), 0);

    m.BeginRun();
    EXPECT_TRUE(m.Running());
    EXPECT_EQ(m.TraceEntry(0), "RUN");
    EXPECT_EQ(m.RunSlice(host, 3), 3);
    EXPECT_TRUE(m.Running());
    EXPECT_EQ(m.RunSlice(host, 2), 2);
    m.Halt();
    EXPECT_EQ(m.RunSlice(host, 10), 0);
    for (const clChangeHint& hint : host.m_hints) EXPECT_FALSE(hint.m_runEnded);
    m.EndRun(host);

    EXPECT_FALSE(m.Running());
    EXPECT_EQ(m.InstructionCount(), 5);
    EXPECT_EQ(m.TraceEntry(0), "HALT");
    EXPECT_EQ(m.TraceEntry(1).substr(0, 6), "    4:");
    // Each slice tells its steps (which wrote nothing) at its end; then comes the run-ended hint.
    ASSERT_EQ(host.m_hints.size(), 3u);
    EXPECT_TRUE(host.m_hints[0].m_registersChanged);
    EXPECT_TRUE(host.m_hints[1].m_registersChanged);
    EXPECT_TRUE(host.m_hints.back().m_runEnded);
}

TEST_F(MachineTest, SliceEndsEarlyWhenTheRunStopsInsideIt) {
    m.EnableBreakpoint(0x0003, true);
    ResetQuietly();

    m.BeginRun();
    EXPECT_EQ(m.RunSlice(host, LLONG_MAX), 3);
    EXPECT_FALSE(m.Running());
    EXPECT_EQ(m.TraceEntry(0), "BREAKPOINT");
    EXPECT_EQ(m.RunSlice(host, 10), 0);
}

TEST_F(MachineTest, BreakingViolationShowsOneMessageForTwoBadAccesses) {
    Write(0x0000, {0xB8, 0x00, 0x90});  // 0000  ST.W 0x9000, R0
    ResetQuietly();

    m.Run(host);

    EXPECT_EQ(host.m_messages, std::vector<std::string>{"Breaking on memory access violation."});
    EXPECT_EQ(m.InstructionCount(), 1);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0003);
    EXPECT_EQ(m.TraceEntry(0), "Access violation : Wr @ 0x9001");
    EXPECT_EQ(m.TraceEntry(1), "Access violation : Wr @ 0x9000");
}

TEST_F(MachineTest, ViolationsWithBreakingClearedAreOnlyTraced) {
    Write(0x0000, {0xB8, 0x00, 0x90});  // 0000  ST.W 0x9000, R0
    Write(0x0003, {0xBC, 0x00, 0xB0});  // 0003  ST.B 0xB000, R0
    m.SetBreakOnAccess(false, false);
    m.SetBreakOnAccess(true, false);
    ResetQuietly();

    m.BeginRun();
    EXPECT_EQ(m.RunSlice(host, 3), 3);
    m.Halt();
    m.EndRun(host);

    EXPECT_TRUE(host.m_messages.empty());
    EXPECT_EQ(m.InstructionCount(), 3);
    const std::vector<std::string> trace = Trace();
    ASSERT_EQ(trace.size(), 9u);
    EXPECT_EQ(trace[0], "HALT");
    EXPECT_EQ(trace[2], "Access violation : Wr @ 0xB000");
    EXPECT_EQ(trace[4], "Access violation : Wr @ 0x9001");
}

TEST_F(MachineTest, RunReachingAPcWithoutLineShowsOnlyThePcMessage) {
    Write(0x0000, {0xF3, 0x00, 0xA0});  // 0000  JMP 0xA000
    ResetQuietly();

    m.Run(host);

    EXPECT_FALSE(m.Running());
    EXPECT_EQ(host.m_messages, std::vector<std::string>{kNoLineMessage});
    EXPECT_EQ(m.Registers()[REG_PC], 0xA000);
    EXPECT_EQ(m.ExecCounts()[0xA000], 1);
    EXPECT_EQ(m.InstructionCount(), 1);
    EXPECT_TRUE(host.m_hints.back().m_runEnded);
}

TEST_F(MachineTest, ResetBetweenSlicesRestartsTheRunAtTheVectorBase) {
    ResetQuietly();

    m.BeginRun();
    m.RunSlice(host, 2);
    m.Reset(host);
    m.RunSlice(host, 2);
    m.Halt();
    m.EndRun(host);

    EXPECT_EQ(m.InstructionCount(), 2);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0002);
    const std::vector<std::string> trace = Trace();
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0], "HALT");
    EXPECT_EQ(trace[1].substr(0, 13), "    1: 0001 :");
    EXPECT_EQ(trace[2].substr(0, 13), "    0: 0000 :");
    EXPECT_EQ(trace[3], "RESET");
}

// Like the runner, which prints the trace whenever it is told: it must hear of every written address
// and be told before the ring drops an entry it has not seen.
TEST_F(MachineTest, RunTellsEveryWriteAndEveryEntryBeforeTheRingDropsIt) {
    Write(0x0000, {0xB0, 0x00, 0x90});  // 0000  LD.W R0, 0x9000  (a violation: two entries a step)
    Write(0x0003, {0x5D});              // 0003  ADDQ R1, #-1
    Write(0x0004, {0xE6, 0xFA});        // 0004  BNE 0x0000
    Write(0x0006, {0xB9, 0x00, 0xA0});  // 0006  ST.W 0xA000, R1
    Write(0x0009, {0xF3, 0x00, 0x00});  // 0009  JMP 0x0000
    m.SetBreakOnAccess(false, false);
    clSimulatorTestHook::State(m).m_registers[REG_R1] = 100;
    ResetQuietly();
    struct TraceReadingHost : clRecordingHost {
        const clSimulator* sim = nullptr;
        std::vector<long long> totals;
        void UpdateAllViews(const clChangeHint& hint) override {
            clRecordingHost::UpdateAllViews(hint);
            totals.push_back(sim->TraceTotal());
        }
    } reader;
    reader.sim = &m;

    m.BeginRun();
    long long seen = m.TraceTotal();
    EXPECT_EQ(m.RunSlice(reader, 2000), 2000);

    for (long long total : reader.totals) {
        EXPECT_LT(total - seen, clSimulator::kTraceSize);
        seen = total;
    }
    std::vector<clChangeHint> writes;
    for (const clChangeHint& hint : reader.m_hints)
        if (hint.m_nWrites > 0) writes.push_back(hint);
    ASSERT_EQ(writes.size(), 1u);  // the store after the 100 loops; R1 then counts down from 0xFFFF
    EXPECT_EQ(writes[0].m_writes[0], 0xA000);
    EXPECT_EQ(writes[0].m_writes[1], 0xA001);
    EXPECT_TRUE(reader.m_hints.back().m_registersChanged);
}

// The steps of a slice are told in one hint that still covers every byte they wrote.
TEST_F(MachineTest, RunGathersTheWritesOfItsStepsIntoOneHint) {
    Write(0x0000, {0xB8, 0x10, 0xA0});  // 0000  ST.W 0xA010, R0
    Write(0x0003, {0xBC, 0x03, 0xA0});  // 0003  ST.B 0xA003, R0
    Write(0x0006, {0x54});              // 0006  ADDQ R0, #1
    Write(0x0007, {0xB9, 0xF0, 0xA0});  // 0007  ST.W 0xA0F0, R1
    Write(0x000A, {0xBC, 0x01, 0xA0});  // 000A  ST.B 0xA001, R0
    ResetQuietly();

    m.BeginRun();
    EXPECT_EQ(m.RunSlice(host, 5), 5);

    ASSERT_EQ(host.m_hints.size(), 1u);
    const clChangeHint& hint = host.m_hints[0];
    EXPECT_TRUE(hint.m_registersChanged && hint.m_pcChanged);
    auto told = [&hint](int address) {
        const int* end = hint.m_writes + hint.m_nWrites;
        return std::find(hint.m_writes, end, address) != end ||
               (hint.m_rangeFirst <= address && address <= hint.m_rangeLast);
    };
    for (int address : {0xA010, 0xA011, 0xA003, 0xA0F0, 0xA0F1, 0xA001})
        EXPECT_TRUE(told(address)) << std::hex << address;
}

// A run leaves the registers out of most trace records and makes them again when an entry is read; a
// slice of one step keeps them. On random memory (violations, traps, reads after writes), runs restarted
// at random lines after each stop, the trace reads the same both ways: when the ring was read between
// slices and when it was not, after its oldest entries' registers had to come from past the ring's end,
// and, while recording, after going back.
TEST(RunTrace, RegistersLeftOutReadAsKept) {
    struct Case {
        uint32_t seed;
        bool recording;
        int readEvery;
    };
    for (const Case& c : {Case{1, false, 1}, Case{2, false, 1000}, Case{3, true, 3}, Case{4, false, 7},
                          Case{5, true, 1000}, Case{6, false, 2}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        clSimulator lazy, kept;
        clRecordingHost host;
        for (clSimulator* sim : {&lazy, &kept}) {
            sim->RandomiseMemory(c.seed);
            sim->SetBreakOnAccess(false, false);
            sim->SetBreakOnAccess(true, false);
            sim->SetRecording(c.recording);
            sim->Reset(host);
        }
        auto trace = [](const clSimulator& sim) {
            std::vector<std::string> entries;
            for (int k = 0; k < sim.TraceCount(); ++k) entries.push_back(sim.TraceEntry(k));
            return entries;
        };
        uint32_t restart = c.seed;
        long long steps = 0, lastDone = 0;
        for (int round = 1; round <= 60; ++round) {
            if (!lazy.Running()) {
                restart = restart * 1103515245u + 12345u;
                const clListingLine& line = lazy.Listing()[(restart >> 8) % lazy.ListingCount()];
                const auto pc = static_cast<uint16_t>(line.m_address);
                lazy.SetRegister(REG_PC, pc);
                kept.SetRegister(REG_PC, pc);
                lazy.BeginRun();
                kept.BeginRun();
            }
            const long long done = lazy.RunSlice(host, 300 + round * 37);
            for (long long i = 0; i < done; ++i) kept.RunSlice(host, 1);
            steps += done;
            lastDone = done;
            ASSERT_EQ(kept.Running(), lazy.Running());
            if (round % c.readEvery == 0) {
                ASSERT_EQ(trace(lazy), trace(kept)) << "round " << round;
            }
        }
        EXPECT_GT(steps, 5000);
        EXPECT_EQ(trace(lazy), trace(kept));
        if (c.recording) {
            // Back to shortly before the last slice started, then an edit and on again past that start.
            for (clSimulator* sim : {&lazy, &kept}) ASSERT_TRUE(sim->StepBack(host, lastDone + 100));
            EXPECT_EQ(trace(lazy), trace(kept));
            lazy.SetRegister(REG_R0, 0x1234);
            kept.SetRegister(REG_R0, 0x1234);
            lazy.BeginRun();
            kept.BeginRun();
            const long long done = lazy.RunSlice(host, 150);
            for (long long i = 0; i < done; ++i) kept.RunSlice(host, 1);
            EXPECT_EQ(trace(lazy), trace(kept));
        }
    }
}

// Every step of this loop makes one violation, so its instruction entries all fall on odd slots and
// none on a slot that keeps the registers; the ring still reads as a run of single steps makes it.
TEST_F(MachineTest, RunWithAViolationEveryStepKeepsItsTraceReadable) {
    Write(0x0000, {0xB0, 0x00, 0x90});  // 0000  LD.W R0, 0x9000   Rd.W@9000
    Write(0x0003, {0xC6});              // 0003  RET               Rd.W@SP: to 0x0000, SP up by 2
    std::fill(clSimulatorTestHook::Memory(m) + 0x9000, clSimulatorTestHook::Memory(m) + 0xA000, 0);
    m.SetBreakOnAccess(false, false);
    clSimulatorTestHook::State(m).m_registers[REG_SP] = 0x9000;
    clSimulator kept;
    std::copy_n(m.Memory(), clSimulator::kMemorySize, clSimulatorTestHook::Memory(kept));
    kept.SetBreakOnAccess(false, false);
    clSimulatorTestHook::State(kept).m_registers[REG_SP] = 0x9000;
    ResetQuietly();
    kept.Reset(host);

    m.BeginRun();
    kept.BeginRun();
    ASSERT_EQ(m.RunSlice(host, 1000), 1000);
    for (int i = 0; i < 1000; ++i) kept.RunSlice(host, 1);

    std::vector<std::string> expected;
    for (int k = 0; k < kept.TraceCount(); ++k) expected.push_back(kept.TraceEntry(k));
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(m.TraceEntry(3).substr(0, 6), "  998:");
}

// A run sets its first step's registers in the slot that step will take. Gone back to before such a
// start and edited, a run passing that slot again shows its own registers.
TEST_F(MachineTest, RunAfterGoingBackAndAnEditShowsItsOwnRegisters) {
    Write(0x0000, {0x54});        // 0000  ADDQ R0, #1
    Write(0x0001, {0xE6, 0xFD});  // 0001  BNE 0x0000
    m.SetRecording(true);
    ResetQuietly();
    m.BeginRun();
    m.RunSlice(host, 50);
    m.RunSlice(host, 50);
    ASSERT_TRUE(m.StepBack(host, 60));
    m.SetRegister(REG_R1, 0x5555);
    m.BeginRun();
    m.RunSlice(host, 30);
    for (int k = 0; k < 30; ++k)
        EXPECT_NE(m.TraceEntry(k).find("R1[5555]"), std::string::npos) << m.TraceEntry(k);
}
