// The one hexadecimal reader: a whole word (the runner's options) and the digits a text begins with
// (listing lines, HEX records).
#include <gtest/gtest.h>

#include "tools/assembler/hex_number.h"

namespace {

// The word reader must accept or refuse the text as a whole, and its bound is on the value, not on
// the digit count: eleven zeros give 0 and 0000FFFF passes, while 10000 is one past the top.
TEST(HexNumber, AWordIsTheWholeTextAndAtMostFFFF) {
    struct Case {
        const char* text;
        bool ok;
        uint16_t value;
    };
    const Case cases[] = {
        {"1f00", true, 0x1F00},  {"0X1F", true, 0x1F},     {"FFFF", true, 0xFFFF}, {"0000FFFF", true, 0xFFFF},
        {"0", true, 0},          {"0x0", true, 0},         {"10000", false, 0},    {"0x", false, 0},
        {"", false, 0},          {"12 ", false, 0},        {"-1", false, 0},       {"0xg", false, 0},
        {"123456789", false, 0}, {"00000000000", true, 0},
    };
    for (const Case& c : cases) {
        // No case expects 0xDEAD, so finding it afterwards proves that a refused word left the
        // caller's variable untouched.
        uint16_t value = 0xDEAD;
        EXPECT_EQ(ParseHexWord(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 0xDEAD) << c.text;
    }
}

TEST(HexNumber, LeadingDigitsAreCountedAndAbsentOnesLeaveTheValue) {
    uint32_t value = 7;
    EXPECT_EQ(ReadHexDigits("a0:rest", value), 2u);
    EXPECT_EQ(value, 0xA0u);
    // The colon comes first, so zero digits are read and value keeps 0xA0.
    EXPECT_EQ(ReadHexDigits(":a0", value), 0u);
    EXPECT_EQ(value, 0xA0u);
    EXPECT_EQ(ReadHexDigits("", value), 0u);
    EXPECT_EQ(HexDigit('G'), -1);
    EXPECT_EQ(HexDigit('f'), 15);
}

}  // namespace
