// The sample programs, loaded from their HEX files into a start-up machine and run headless.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "assembler.h"
#include "cl_host.h"
#include "cl_simulator.h"
#include "hex_loader.h"

#ifdef BRONTIUM_EXAMPLES_DIR

namespace {

class clQuietHost : public clHost {
public:
    void UpdateAllViews(const clChangeHint&) override {}
    void ShowMessage(const char* text) override { ADD_FAILURE() << "message: " << text; }
    void PumpMessages() override {}
};

class Example : public ::testing::Test {
protected:
    // Loads NAME.hex as the desktop program does at start-up and assembles NAME.s for its labels.
    void Load(const std::string& name) {
        const std::string base = std::string(BRONTIUM_EXAMPLES_DIR) + "/" + name;
        std::ifstream in(base + ".s");
        std::stringstream source;
        source << in.rdbuf();
        const clAsmResult result = AssembleSource(source.str());
        ASSERT_TRUE(result.Ok()) << name << ".s does not assemble";
        m_labels = result.m_symbols;
        m_sim.RandomiseMemory();
        m_sim.Reset(m_host);
        ASSERT_TRUE(LoadIntelHexFile(base + ".hex", m_sim, m_host));
    }

    uint16_t Label(const std::string& name) const { return static_cast<uint16_t>(m_labels.at(name)); }
    uint16_t Word(int address) const { return m_sim.m_pMemory[address] | m_sim.m_pMemory[address + 1] << 8; }
    void SetWord(int address, uint16_t value) {
        m_sim.m_pMemory[address] = static_cast<uint8_t>(value);
        m_sim.m_pMemory[address + 1] = static_cast<uint8_t>(value >> 8);
    }

    // Steps until PC next arrives at address (after leaving it, if it is there now).
    void StepTo(uint16_t address, int limit = 1000000) {
        bool violation = false;
        for (int i = 0; i < limit; ++i) {
            m_sim.Step(m_host, violation);
            ASSERT_FALSE(violation);
            m_lowestSP = std::min<int>(m_lowestSP, m_sim.m_registers[REG_SP]);
            if (m_sim.m_registers[REG_PC] == address) return;
        }
        FAIL() << "PC did not reach " << address;
    }

    clQuietHost m_host;
    clSimulator m_sim;
    std::map<std::string, long long> m_labels;
    int m_lowestSP = 0x10000;
};

TEST_F(Example, CalculatorStoresEveryResultAndSurvivesTheDivideByZero) {
    Load("calculator");
    StepTo(Label("done"));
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
    EXPECT_EQ(m_sim.m_registers[REG_SP], 0x7F00);
}

TEST_F(Example, SubroutinesBalanceTheStackAndReachTheDepthTheCommentGives) {
    Load("subroutines");
    StepTo(Label("factorial"));
    m_lowestSP = m_sim.m_registers[REG_SP];  // SP is set by now
    StepTo(Label("done"));
    EXPECT_EQ(Word(0xA000), 720);
    EXPECT_EQ(Word(0xA002), 55);
    EXPECT_EQ(Word(0xA004), 42);
    EXPECT_EQ(Word(0xA006), 3);
    EXPECT_EQ(m_sim.m_registers[REG_SP], 0x7F00);
    EXPECT_EQ(m_lowestSP, 0x7EE8);
}

class LampChaser : public Example {
protected:
    void SetUp() override {
        Load("lamp_chaser");
        StepTo(Label("frame"));
        SetWord(Label("delay"), 1);
    }
    // The 32 lamps of the band's first row, after checking that its eight rows agree.
    uint32_t Lamps() const {
        const uint32_t row = Word(0xA000) | static_cast<uint32_t>(Word(0xA002)) << 16;
        for (int r = 1; r < 8; ++r)
            EXPECT_EQ(Word(0xA000 + 4 * r) | static_cast<uint32_t>(Word(0xA002 + 4 * r)) << 16, row) << r;
        return row;
    }
    uint32_t NextFrame() {
        StepTo(Label("frame"));
        return Lamps();
    }
};

TEST_F(LampChaser, TheJoystickSteersTheLampsRoundTheRow) {
    EXPECT_EQ(NextFrame(), 0x00000001u);
    EXPECT_EQ(NextFrame(), 0x00000002u);
    EXPECT_EQ(NextFrame(), 0x00000004u);
    m_sim.SelectJoystick(3);  // left
    EXPECT_EQ(NextFrame(), 0x00000008u);  // drawn before the move
    EXPECT_EQ(NextFrame(), 0x00000004u);
    EXPECT_EQ(NextFrame(), 0x00000002u);
    EXPECT_EQ(NextFrame(), 0x00000001u);
    EXPECT_EQ(NextFrame(), 0x80000000u);  // round the left edge
    m_sim.SelectJoystick(0);
    EXPECT_EQ(NextFrame(), 0x40000000u);  // the direction stays
    m_sim.SelectJoystick(4);  // right
    EXPECT_EQ(NextFrame(), 0x20000000u);
    EXPECT_EQ(NextFrame(), 0x40000000u);
    EXPECT_EQ(NextFrame(), 0x80000000u);
    EXPECT_EQ(NextFrame(), 0x00000001u);  // round the right edge
}

TEST_F(LampChaser, SwitchesTurnedOffAddLampsToThePattern) {
    NextFrame();
    NextFrame();
    m_sim.ToggleSwitch(0);
    m_sim.ToggleSwitch(11);
    EXPECT_EQ(NextFrame(), 0x00008011u);  // restarts at the left edge
    EXPECT_EQ(NextFrame(), 0x00010022u);
    m_sim.ToggleSwitch(11);
    EXPECT_EQ(NextFrame(), 0x00000011u);
}

TEST_F(LampChaser, TheTimerPacesEachStepAndUpAndDownChangeThePace) {
    SetWord(Label("delay"), 4);
    NextFrame();
    const int before = m_sim.m_cycleCount;
    NextFrame();
    const int cycles = m_sim.m_cycleCount - before;
    EXPECT_GE(cycles, 4 * 0x1000);
    EXPECT_LT(cycles, 4 * 0x1000 + 600);

    m_sim.SelectJoystick(1);  // up: twice as fast, once per move
    NextFrame();
    NextFrame();
    EXPECT_EQ(Word(Label("delay")), 2);
    m_sim.SelectJoystick(0);
    NextFrame();
    m_sim.SelectJoystick(1);
    NextFrame();
    m_sim.SelectJoystick(0);
    NextFrame();
    m_sim.SelectJoystick(1);
    NextFrame();
    EXPECT_EQ(Word(Label("delay")), 1);  // never below one tick
    m_sim.SelectJoystick(2);  // down: half as fast
    NextFrame();
    EXPECT_EQ(Word(Label("delay")), 2);
}

}  // namespace

#endif
