// Conditions of conditional breakpoints: what each form reads, and the messages for bad texts.
#include <gtest/gtest.h>

#include <string>

#include "simulator/machine/cl_condition.h"

namespace {

struct HoldsCase {
    const char* text;
    bool holds;
};

class ConditionTest : public ::testing::Test {
protected:
    // Values are picked so that a wrong reading shows: R1 holds the address of the word at A000,
    // R2 is the largest value and so tells unsigned from signed comparison, and two flags are set
    // while C is clear.
    ConditionTest() {
        regs[REG_R0] = 0x0010;
        regs[REG_R1] = 0xA000;
        regs[REG_R2] = 0xFFFF;
        regs[REG_SP] = 0xA080;
        regs[REG_PS] = PS_Z | PS_D;
        // Words are stored low byte first, so 34 at A000 and 12 at A001 read as 0x1234.
        memory[0xA000] = 0x34;
        memory[0xA001] = 0x12;
        memory[0xFFFF] = 0x78;
        memory[0x0000] = 0x56;
    }

    // R3 is never set, and "!R3" holds only because a new register file starts it at 0.
    clRegisterFile regs;
    uint8_t memory[0x10000] = {};
};

// Numbers are hexadecimal with or without 0x, so "R0==10" compares with 0x10. A bare C or D is the
// flag, not a digit: "0xC == C" compares 12 with the clear carry flag and fails, and "0xC == 12"
// fails because 12 means 0x12.
TEST_F(ConditionTest, EachFormReadsTheMachine) {
    const HoldsCase cases[] = {
        {"R0 == 0x10", true},
        {"R0==10", true},
        {"r0 != 10", false},
        {"R2 > R1", true},
        {"R2 < 1", false},
        {"SP >= 0xA080", true},
        {"SP <= A07F", false},
        {"Z", true},
        {"!Z", false},
        {"C", false},
        {"!c", true},
        {"D == 1", true},
        {"0xC == 12", false},
        {"0xC == C", false},
        {"R0", true},
        {"!R3", true},
        {"PS == 0x44", true},
        {"[0xA000] == 0x34", true},
        {"[A000].B == 34", true},
        {"[0xA000].W == 0x1234", true},
        {"[R1].w == 1234", true},
        {"[0xA002].W != 0", false},
        {"[0xFFFF].W == 0x5678", true},  // a word at FFFF wraps to 0000
        {"  R0 == 0x10  ", true},
    };
    for (const HoldsCase& c : cases) {
        clCondition condition;
        ASSERT_EQ(ParseCondition(c.text, condition), "") << c.text;
        EXPECT_EQ(condition.Holds(regs, memory), c.holds) << c.text;
    }
}

// The kept text loses its outer blanks but not its inner ones.
TEST(ConditionParse, KeepsItsTextAndBadTextsSayWhy) {
    clCondition condition;
    ASSERT_EQ(ParseCondition("  [0xA000].W != 0 ", condition), "");
    EXPECT_EQ(condition.Text(), "[0xA000].W != 0");

    const std::pair<const char*, const char*> bad[] = {
        {"", "empty condition"},
        {"   ", "empty condition"},
        {"R0 = 1", "\"=\" is not a comparison; use \"==\""},
        {"R0 ==", "expected a value after \"==\""},
        {"!", "expected a value after \"!\""},
        {"R4 == 1", "\"R4\" is not a register, a flag, [address] or a hexadecimal number"},
        {"R0 == 10000", "\"10000\" is more than FFFF"},
        {"R0 1", "expected a comparison (== != < <= > >=) before \"1\""},
        {"R0 == 1 == 2", "unexpected \"==\" after the condition"},
        {"[A000", "expected \"]\" after \"[A000\""},
        {"[", "expected an address after \"[\""},
        {"[Z] == 1", "\"Z\" is not an address or a register, in [...]"},
        {"[A000].L", "the width after [...] is .B or .W"},
        {"R0 == -1", "\"-\" is not a register, a flag, [address] or a hexadecimal number"},
        // A misspelt name is refused, never read by its leading hexadecimal digits.
        {"R0 == dead_end", "\"dead_end\" is not a register, a flag, [address] or a hexadecimal number"},
        {"[bad_x] == 1", "\"bad_x\" is not an address or a register, in [...]"},
    };
    for (const auto& [text, message] : bad) {
        // Parsing a good text first gives the condition something to lose, so the checks below
        // show that a refused text leaves the old condition whole.
        clCondition untouched;
        ASSERT_EQ(ParseCondition("R1", untouched), "");
        EXPECT_EQ(ParseCondition(text, untouched), message) << text;
        EXPECT_EQ(untouched.Text(), "R1") << text;
    }
}

}  // namespace
