// The peripheral block: words copied into memory before each step, timer and counter after it, inputs.
#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/machine/machine_fixture.h"

namespace {

// Joins the low byte at the address with the high byte after it, so 0x34, 0x12 gives 0x1234. It
// reads memory directly and shows the word last copied or stored there, which can lag behind
// Counter() and Timer(). The address after the given one must also lie in memory.
uint16_t WordAt(const clSimulator& m, int address) {
    return static_cast<uint16_t>(m.Memory()[address] | (m.Memory()[address + 1] << 8));
}

}  // namespace

TEST_F(MachineTest, CounterAndTimerAdvanceByEachInstructionsCycles) {
    Write(0x0000, {0xCF, 0x03, 0x00});  // 0000  JSR 0x0003      6 cycles
    Write(0x0003, {0xFF});              // 0003  NOP             1 cycle
    Write(0x0004, {0xD0, 0x00, 0x00});  // 0004  LD.W R0, #0     3 cycles
    Write(0x0007, {0xB1, 0x00, 0x80});  // 0007  LD.W R1, 0x8000
    Write(0x000A, {0xB2, 0x02, 0x80});  // 000A  LD.W R2, 0x8002
    clSimulatorTestHook::State(m).m_registers[REG_SP] = 0xA080;
    ResetQuietly();

    // The words are copied before the instruction runs, so they still show 0 although this step
    // adds 6 cycles.
    Step();
    EXPECT_EQ(WordAt(m, 0x8000), 0x0000);
    EXPECT_EQ(WordAt(m, 0x8002), 0x0000);
    EXPECT_EQ(WordAt(m, 0x8032), 0xFFFF);
    Step();
    Step();
    Step();

    // The fourth step sees the 6 + 1 + 3 cycles before it, and the timer word is -10, or 0xFFF6.
    // Its own 5 cycles come afterwards, giving 15 and 0xFFF1.
    EXPECT_EQ(m.Registers()[REG_R1], 10);
    EXPECT_EQ(WordAt(m, 0x8002), 0xFFF6);
    EXPECT_EQ(m.TraceEntry(0).substr(m.TraceEntry(0).size() - 13), " Rd.0A@8000 |");
    EXPECT_EQ(m.CycleCount(), 15);
    EXPECT_EQ(m.Counter(), 15);
    EXPECT_EQ(m.Timer(), 0xFFF1);
    Step();
    EXPECT_EQ(m.Registers()[REG_R2], 0xFFF1);
}

TEST_F(MachineTest, ProgramStoresIntoPeripheralWordsLastOneInstruction) {
    Write(0x0000, {0xD0, 0x34, 0x12});  // 0000  LD.W R0, #0x1234
    Write(0x0003, {0xB8, 0x00, 0x80});  // 0003  ST.W 0x8000, R0
    Write(0x0006, {0xB8, 0x32, 0x80});  // 0006  ST.W 0x8032, R0
    Write(0x0009, {0xB1, 0x00, 0x80});  // 0009  LD.W R1, 0x8000
    ResetQuietly();

    Step();
    Step();
    // The stored value stays until the next step copies the peripheral words again; the counter
    // itself is not changed by the store.
    EXPECT_EQ(WordAt(m, 0x8000), 0x1234);
    Step();
    EXPECT_EQ(WordAt(m, 0x8000), 3 + 5);  // the counter again
    EXPECT_EQ(WordAt(m, 0x8032), 0x1234);
    Step();
    EXPECT_EQ(m.Registers()[REG_R1], 3 + 5 + 5);
    EXPECT_EQ(WordAt(m, 0x8032), 0xFFFF);
}

TEST_F(MachineTest, CounterAndTimerRollOverAt16BitsWhileTheCycleCountGoesOn) {
    ResetQuietly();
    clSimulatorTestHook::State(m).m_counter = 0xFFFF;
    clSimulatorTestHook::State(m).m_timer = 0;
    clSimulatorTestHook::State(m).m_cycleCount = 0xFFFF;
    // One NOP, one cycle: both 16-bit values wrap, the counter upwards and the timer downwards.
    Step();
    EXPECT_EQ(m.Counter(), 0);
    EXPECT_EQ(m.Timer(), 0xFFFF);
    EXPECT_EQ(m.CycleCount(), 0x10000);
}

TEST(MachineInputs, JoystickPositionsClearTheirDirectionBit) {
    const struct {
        int position;
        uint16_t input;
    } cases[] = {{1, 0xFFFE}, {2, 0xFFFD}, {3, 0xFFFB}, {4, 0xFFF7}, {0, 0xFFFF}};
    clSimulator m;
    // One simulator serves all cases, so each selection must also set the bit cleared by the one
    // before. Position p clears bit p - 1.
    for (const auto& c : cases) {
        m.SelectJoystick(c.position);
        EXPECT_EQ(m.Joystick(), c.position);
        EXPECT_EQ(m.Input(), c.input) << c.position;
    }
    m.SelectJoystick(3);
    // Positions outside 0 to 4 are ignored and leave the last selection in place.
    m.SelectJoystick(5);
    m.SelectJoystick(-1);
    EXPECT_EQ(m.Joystick(), 3);
    EXPECT_EQ(m.Input(), 0xFFFB);
}

TEST(MachineInputs, SwitchesToggleBits4To15AndKeepTheJoystick) {
    clSimulator m;
    m.SelectJoystick(1);
    m.ToggleSwitch(0);
    m.ToggleSwitch(11);
    // Switch n flips bit n + 4: bits 4 and 15 go low here, with bit 0 from the joystick, so 0xFFFF
    // becomes 0x7FEE.
    EXPECT_EQ(m.Input(), 0x7FEE);
    m.ToggleSwitch(11);
    // There is no switch 12 or -1, so neither call changes a bit.
    m.ToggleSwitch(12);
    m.ToggleSwitch(-1);
    EXPECT_EQ(m.Input(), 0xFFEE);
    m.SelectJoystick(0);
    EXPECT_EQ(m.Input(), 0xFFEF);
}
