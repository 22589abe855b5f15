// The sample programs, loaded from their HEX files into a start-up machine and run headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "simulator/machine/cl_recording_host.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/hex_loader.h"
#include "tools/assembler/assembler.h"

namespace {

// Runs a sample program without a window: Load fills a machine and the label table, StepTo runs to
// a label, and the tests then read memory and registers. GoogleTest makes a new fixture for each
// test, so no machine state carries over.
class Example : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(BRONTIUM_EXAMPLES_DIR))
            GTEST_SKIP() << "the sample programs are not in this tree: " << BRONTIUM_EXAMPLES_DIR;
    }

    // Loads NAME.hex as the desktop program does at start-up and assembles NAME.s for its labels.
    void Load(const std::string& name) {
        const std::string base = std::string(BRONTIUM_EXAMPLES_DIR) + "/" + name;
        std::ifstream in(base + ".s");
        std::stringstream source;
        source << in.rdbuf();
        // The labels come from the .s file but the machine runs the .hex file, so the two must be
        // kept in step, or StepTo waits at the wrong addresses.
        const clAsmResult result = AssembleSource(source.str());
        ASSERT_TRUE(result.Ok()) << name << ".s does not assemble";
        m_labels = result.m_symbols;
        m_sim.RandomiseMemory();
        m_sim.Reset(m_host);
        ASSERT_TRUE(LoadIntelHexFile(base + ".hex", m_sim, m_host));
    }

    // at throws for an unknown name, so a label renamed in the .s file fails the test instead of
    // giving address 0.
    uint16_t Label(const std::string& name) const { return static_cast<uint16_t>(m_labels.at(name)); }
    // The low byte comes first: bytes 1E AD read as 0xAD1E.
    uint16_t Word(int address) const { return m_sim.Memory()[address] | m_sim.Memory()[address + 1] << 8; }
    void SetWord(int address, uint16_t value) {
        clSimulatorTestHook::Memory(m_sim)[address] = static_cast<uint8_t>(value);
        clSimulatorTestHook::Memory(m_sim)[address + 1] = static_cast<uint8_t>(value >> 8);
    }

    // Steps until PC next arrives at address (after leaving it, if it is there now).
    void StepTo(uint16_t address, int limit = 1000000) {
        bool violation = false;
        // The limit ends a program that never gets there. ASSERT and FAIL leave only StepTo, so a
        // test goes on after a failure here from wherever the machine stopped.
        for (int i = 0; i < limit; ++i) {
            m_sim.Step(m_host, violation);
            ASSERT_FALSE(violation);
            m_lowestSP = std::min<int>(m_lowestSP, m_sim.Registers()[REG_SP]);
            if (m_sim.Registers()[REG_PC] == address) return;
        }
        FAIL() << "PC did not reach " << address;
    }

    // No example ever makes the machine show a message.
    void TearDown() override { EXPECT_TRUE(m_host.m_messages.empty()) << m_host.m_messages[0]; }

    clRecordingHost m_host;
    clSimulator m_sim;
    std::map<std::string, long long> m_labels;
    // Starts above any 16-bit value, so the first step replaces it.
    int m_lowestSP = 0x10000;
};

TEST_F(Example, CalculatorStoresEveryResultAndSurvivesTheDivideByZero) {
    Load("calculator");
    StepTo(Label("done"));
    // Two-word results have the low word first: 1234 * 567 = 0x000AAD1E. Divisions give the
    // quotient, cut towards zero, and then the remainder: -7 / 2 is -3, remainder -1.
    const struct {
        int address;
        uint16_t value;
    } results[] = {
        {0xA000, 0xAD1E}, {0xA002, 0x000A},  // 1234 * 567
        {0xA004, 0x15A0}, {0xA006, 0xFFFF},  // -300 * 200
        {0xA008, 7142},   {0xA00A, 6},       // 50000 / 7
        {0xA00C, 0xFFFD}, {0xA00E, 0xFFFF},  // -7 / 2
        {0xA010, 1},                         // one divide-by-zero trap
        {0xA014, 223},    {0xA016, 271},     // square root of 50000
        {0xA018, 0xDE31}, {0xA01A, 0x000B},  // 123456 + 654321
    };
    for (const auto& r : results) EXPECT_EQ(Word(r.address), r.value) << std::hex << r.address;
    EXPECT_EQ(m_sim.Registers()[REG_SP], 0x7F00);
}

TEST_F(Example, SubroutinesBalanceTheStackAndReachTheDepthTheCommentGives) {
    Load("subroutines");
    StepTo(Label("factorial"));
    m_lowestSP = m_sim.Registers()[REG_SP];  // SP is set by now
    StepTo(Label("done"));
    EXPECT_EQ(Word(0xA000), 720);
    EXPECT_EQ(Word(0xA002), 55);
    EXPECT_EQ(Word(0xA004), 42);
    EXPECT_EQ(Word(0xA006), 3);
    EXPECT_EQ(m_sim.Registers()[REG_SP], 0x7F00);
    // 0x7F00 - 0x7EE8 is 24 bytes of stack at the deepest point.
    EXPECT_EQ(m_lowestSP, 0x7EE8);
}

class LampChaser : public Example {
protected:
    void SetUp() override {
        Example::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function only.
        if (IsSkipped()) return;
        Load("lamp_chaser");
        StepTo(Label("frame"));
        // One tick of delay keeps the runs short; each tick costs at least 0x1000 cycles.
        SetWord(Label("delay"), 1);
    }
    // A row is four bytes, low word first: row 1 is at 0xA004, and the 64 rows end at 0xA0FF.
    uint32_t Row(int r) const {
        return Word(0xA000 + 4 * r) | static_cast<uint32_t>(Word(0xA002 + 4 * r)) << 16;
    }
    // Steps to the next moment the band is shown and returns its first row, after checking that the
    // band's four rows hold the same lamps and every other row is dark.
    int NextBand(uint32_t* lamps = nullptr) {
        StepTo(Label("shown"));
        int first = -1;
        // The band starts at a lit row that follows a dark one. (r + 63) % 64 is the row before r,
        // taken round the edge, so a band on rows 63, 0, 1 and 2 starts at 63.
        for (int r = 0; r < 64; ++r)
            if (Row(r) != 0 && Row((r + 63) % 64) == 0) first = r;
        EXPECT_GE(first, 0);
        if (first < 0) return -1;
        for (int k = 0; k < 64; ++k) {
            const int r = (first + k) % 64;
            if (k < 4)
                EXPECT_EQ(Row(r), Row(first)) << r;
            else
                EXPECT_EQ(Row(r), 0u) << r;
        }
        if (lamps) *lamps = Row(first);
        return first;
    }
};

TEST_F(LampChaser, TheBandRunsDownRoundAndUpWhenTheJoystickSaysSo) {
    uint32_t lamps = 0;
    EXPECT_EQ(NextBand(&lamps), 0);
    EXPECT_EQ(lamps, 0x00000001u);
    EXPECT_EQ(NextBand(), 1);
    EXPECT_EQ(NextBand(), 2);
    m_sim.SelectJoystick(1);  // up
    EXPECT_EQ(NextBand(), 1);
    EXPECT_EQ(NextBand(), 0);
    EXPECT_EQ(NextBand(), 63);  // round the top
    m_sim.SelectJoystick(0);
    EXPECT_EQ(NextBand(), 62);  // the direction stays
    m_sim.SelectJoystick(2);    // down
    EXPECT_EQ(NextBand(), 63);
    EXPECT_EQ(NextBand(), 0);
}

TEST_F(LampChaser, LeftAndRightSlideTheLampsRoundTheRowWhileHeld) {
    // Bit 0 is the left edge, so moving right goes to the next higher bit, and from bit 31 round
    // to bit 0.
    const struct {
        int joystick;
        uint32_t lamps;
    } steps[] = {
        {0, 0x00000001u}, {4, 0x00000002u}, {4, 0x00000004u}, {0, 0x00000004u},  // right, then still
        {3, 0x00000002u}, {3, 0x00000001u}, {3, 0x80000000u}, {3, 0x40000000u},  // left, round the edge
        {4, 0x80000000u}, {4, 0x00000001u},                                      // right, round the edge
    };
    for (const auto& step : steps) {
        m_sim.SelectJoystick(step.joystick);
        uint32_t lamps = 0;
        NextBand(&lamps);
        EXPECT_EQ(lamps, step.lamps) << std::hex << step.lamps;
    }
}

TEST_F(LampChaser, SwitchesTurnedOffAddLampsToThePattern) {
    // Right is held for two bands to move the pattern off the left edge, so that its return there
    // can be seen.
    m_sim.SelectJoystick(4);
    NextBand();
    NextBand();
    m_sim.SelectJoystick(0);
    m_sim.ToggleSwitch(0);
    m_sim.ToggleSwitch(11);
    uint32_t lamps = 0;
    NextBand(&lamps);
    // Switch 0 adds bit 4 and switch 11 adds bit 15 to the lamp at bit 0.
    EXPECT_EQ(lamps, 0x00008011u);  // starts again at the left edge
    m_sim.ToggleSwitch(11);
    NextBand(&lamps);
    EXPECT_EQ(lamps, 0x00000011u);
}

TEST_F(LampChaser, TheTimerPacesEachStep) {
    for (const int ticks : {1, 4}) {
        SetWord(Label("delay"), static_cast<uint16_t>(ticks));
        // The wait under way may have begun with the old delay, so cycles are counted only from
        // this band on.
        NextBand();
        const long long before = m_sim.CycleCount();
        NextBand();
        const long long cycles = m_sim.CycleCount() - before;
        // Four ticks must take 16384 to 16983 cycles; the 600 leave room for the program's own
        // work.
        EXPECT_GE(cycles, ticks * 0x1000);
        EXPECT_LT(cycles, ticks * 0x1000 + 600);
    }
}

}  // namespace
