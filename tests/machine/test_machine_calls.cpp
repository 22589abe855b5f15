// The call stack the steps keep, going back through it, and the run goals of Step Over, Step Out and Run
// to Cursor.
#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/machine/machine_fixture.h"

namespace {

// In external RAM, far above the programs: 300 frames fit below it.
constexpr uint16_t kStackTop = 0x7000;

class CallsTest : public MachineTest {
protected:
    // main calls outer, which calls inner, then traps; the trap handler returns with RETI.
    void WriteNested() {
        Write(0x000C, {0xF3, 0x50, 0x00});  // 000C  JMP 0x0050        the trap's vector
        Write(0x0010, {0xCF, 0x30, 0x00});  // 0010  JSR 0x0030        main
        Write(0x0013, {0xCD});              // 0013  TRAP #3
        Write(0x0014, {0xF3, 0x14, 0x00});  // 0014  JMP 0x0014
        Write(0x0030, {0xCF, 0x40, 0x00});  // 0030  JSR 0x0040        outer
        Write(0x0033, {0xC6});              // 0033  RET
        Write(0x0040, {0xFF});              // 0040  NOP               inner
        Write(0x0041, {0xC6});              // 0041  RET
        Write(0x0050, {0xFF});              // 0050  NOP               the trap's handler
        Write(0x0051, {0xC7});              // 0051  RETI
        Start(0x0010);
    }

    // Recursion 300 calls deep, past the frames kept, then 5 deep, over and over.
    void WriteRecursion() {
        Write(0x0010, {0xD0, 0x2C, 0x01});  // 0010  LD.W R0, #300
        Write(0x0013, {0xCF, 0x20, 0x00});  // 0013  JSR 0x0020
        Write(0x0016, {0xD0, 0x05, 0x00});  // 0016  LD.W R0, #5
        Write(0x0019, {0xCF, 0x20, 0x00});  // 0019  JSR 0x0020
        Write(0x001C, {0xF3, 0x10, 0x00});  // 001C  JMP 0x0010
        Write(0x0020, {0x5C});              // 0020  ADDQ R0, #-1      rec
        Write(0x0021, {0xE7, 0x03});        // 0021  BEQ 0x0026
        Write(0x0023, {0xCF, 0x20, 0x00});  // 0023  JSR 0x0020
        Write(0x0026, {0xC6});              // 0026  RET
        Start(0x0010);
    }

    void Start(uint16_t pc) {
        ResetQuietly();
        clSimulatorTestHook::State(m).m_registers[REG_PC] = pc;
        clSimulatorTestHook::State(m).m_registers[REG_SP] = kStackTop;
    }

    void StepTo(uint16_t pc) {
        for (int i = 0; i < 1000 && m.Registers()[REG_PC] != pc; ++i) Step();
        ASSERT_EQ(m.Registers()[REG_PC], pc);
    }

    // Runs to the goal, or to whatever stops the run first.
    void RunTo(const clRunGoal& goal) {
        m.BeginRun(goal);
        while (m.Running()) m.RunSlice(host, 1000);
        m.EndRun(host);
    }
};

using Frames = std::vector<clCallFrame>;

TEST_F(CallsTest, CallsAndTrapsPushFramesThatReturnsPop) {
    WriteNested();
    StepTo(0x0040);
    EXPECT_EQ(m.CallStack(),
              (Frames{{0x0030, 0x0040, 0x0033, kStackTop - 4}, {0x0010, 0x0030, 0x0013, kStackTop - 2}}));
    StepTo(0x0033);
    EXPECT_EQ(m.CallStack(), (Frames{{0x0010, 0x0030, 0x0013, kStackTop - 2}}));
    StepTo(0x0050);
    EXPECT_EQ(m.CallStack(), (Frames{{0x0013, 0x000C, 0x0014, kStackTop - 3}}));
    StepTo(0x0014);
    EXPECT_EQ(m.CallStack(), Frames{});
}

TEST_F(CallsTest, ADivisionByZeroIsACallOnlyWhenItTraps) {
    Write(0x0004, {0xF3, 0x50, 0x00});  // 0004  JMP 0x0050        the division-by-zero vector
    Write(0x0010, {0xFA});              // 0010  DIV.U
    Write(0x0050, {0xC7});              // 0050  RETI
    Start(0x0010);
    clSimulatorTestHook::State(m).m_registers[REG_R1] = 3;
    Step();
    EXPECT_EQ(m.CallStack(), Frames{});
    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0x0010;
    clSimulatorTestHook::State(m).m_registers[REG_R1] = 0;
    Step();
    EXPECT_EQ(m.CallStack(), (Frames{{0x0010, 0x0004, 0x0011, kStackTop - 3}}));
}

TEST_F(CallsTest, MovingSPAboveAFrameEndsIt) {
    Write(0x0010, {0xCF, 0x20, 0x00});  // 0010  JSR 0x0020
    Write(0x0020, {0xCF, 0x30, 0x00});  // 0020  JSR 0x0030
    Write(0x0030, {0xF6, 0x04});        // 0030  ADD SP, #4        drops both return words
    Start(0x0010);
    StepTo(0x0030);
    ASSERT_EQ(m.CallStack().size(), 2u);
    m.SetRegister(REG_SP, kStackTop - 2);
    EXPECT_EQ(m.CallStack().size(), 1u);
    m.SetRegister(REG_SP, kStackTop - 4);
    Step();
    EXPECT_EQ(m.CallStack(), Frames{});
}

TEST_F(CallsTest, RunawayRecursionKeepsTheInnermostFramesOnly) {
    WriteRecursion();
    StepTo(0x0026);
    const Frames frames = m.CallStack();
    ASSERT_EQ(frames.size(), static_cast<size_t>(kMaxCallDepth));
    EXPECT_EQ(frames.front().m_site, 0x0023);
    EXPECT_EQ(frames.front().m_stack, kStackTop - 2 * 300);
    EXPECT_EQ(frames.back().m_stack, kStackTop - 2 * (300 - kMaxCallDepth + 1));
    // Returning past the frames kept leaves none; the next calls start again.
    StepTo(0x0016);
    EXPECT_EQ(m.CallStack(), Frames{});
    StepTo(0x0020);
    EXPECT_EQ(m.CallStack(), (Frames{{0x0019, 0x0020, 0x001C, kStackTop - 2}}));
}

TEST_F(CallsTest, GoingBackRestoresTheCallStackExactly) {
    WriteRecursion();
    // Segments of 4096 steps: jumps back replay from checkpoints, single steps undo records.
    m.SetRecording(true, 20000);
    std::vector<Frames> seen{m.CallStack()};
    std::vector<clMachineState> states{m.State()};
    for (int i = 0; i < 12000; ++i) {
        Step();
        seen.push_back(m.CallStack());
        states.push_back(m.State());
    }
    auto expectAt = [&](size_t position) {
        ASSERT_EQ(m.CallStack(), seen[position]) << "at step " << position;
        ASSERT_TRUE(m.State() == states[position]) << "at step " << position;
    };
    size_t position = seen.size() - 1;
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(m.StepBack(host, 1));
        expectAt(--position);
    }
    for (long long jump : {997, 4099, 1, 3001, 250}) {
        ASSERT_TRUE(m.StepBack(host, jump));
        position -= static_cast<size_t>(jump);
        expectAt(position);
    }
    m.EnableBreakpoint(0x0019, true);
    const long long undone = m.RunBack(host);
    position -= static_cast<size_t>(undone);
    expectAt(position);
    // Forwards again from there makes the same frames.
    for (int i = 0; i < 2000; ++i) {
        Step();
        expectAt(++position);
    }
}

TEST_F(CallsTest, StepOverRunsACallToItsReturnOrAnEarlierStop) {
    WriteNested();
    clRunGoal goal;
    ASSERT_TRUE(m.StepOverGoal(goal));
    EXPECT_EQ(goal.m_address, 0x0013);
    EXPECT_EQ(goal.m_minSp, kStackTop);
    RunTo(goal);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0013);
    EXPECT_EQ(m.StopReason().m_kind, clStopKind::Goal);
    EXPECT_EQ(DesktopStopText(m.StopReason()), "Reached 0x0013");
    // The trap is a call too; a jump is not.
    ASSERT_TRUE(m.StepOverGoal(goal));
    RunTo(goal);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0014);
    EXPECT_FALSE(m.StepOverGoal(goal));

    // A breakpoint inside the subroutine stops it there, and the goal is gone.
    Start(0x0010);
    m.ToggleBreakpoint(0x0041);
    ASSERT_TRUE(m.StepOverGoal(goal));
    RunTo(goal);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0041);
    EXPECT_EQ(m.StopReason().m_kind, clStopKind::Breakpoint);
    m.ToggleBreakpoint(0x0041);
    m.BeginRun();
    m.RunSlice(host, 50);
    EXPECT_TRUE(m.Running());
    EXPECT_EQ(m.Registers()[REG_PC], 0x0014);
    m.Halt();
    m.EndRun(host);
}

TEST_F(CallsTest, StepOverARecursiveCallPassesItsReturnAddressDeeperDown) {
    WriteRecursion();
    StepTo(0x0023);
    const uint16_t sp = m.Registers()[REG_SP];
    clRunGoal goal;
    ASSERT_TRUE(m.StepOverGoal(goal));
    RunTo(goal);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0026);
    EXPECT_EQ(m.Registers()[REG_SP], sp);
    EXPECT_EQ(m.Registers()[REG_R0], 0);
}

TEST_F(CallsTest, StepOutReturnsFromTheInnermostFrame) {
    WriteNested();
    clRunGoal goal;
    EXPECT_FALSE(m.StepOutGoal(goal));
    StepTo(0x0040);
    ASSERT_TRUE(m.StepOutGoal(goal));
    RunTo(goal);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0033);
    EXPECT_EQ(m.CallStack().size(), 1u);
    ASSERT_TRUE(m.StepOutGoal(goal));
    RunTo(goal);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0013);
    EXPECT_EQ(m.CallStack(), Frames{});
}

TEST_F(CallsTest, RunToAnAddressStopsThereAtAnySP) {
    WriteNested();
    RunTo({0x0041, 0});
    EXPECT_EQ(m.Registers()[REG_PC], 0x0041);
    EXPECT_EQ(RunnerStopText(m.StopReason()), "stopped: goal 0x0041");
}

}  // namespace
