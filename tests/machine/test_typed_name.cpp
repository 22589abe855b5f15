// The one rule every front end reads typed addresses and values by: a defined name wins, a text that
// starts with a letter or '_' and is not only hexadecimal digits is a name (unknown when the program
// lacks it), and anything else is left to the field's reading of numbers.
#include <gtest/gtest.h>

#include "simulator/machine/cl_program_image.h"
#include "simulator/machine/typed_name.h"

namespace {

TEST(TypedName, NamesWinThenMisspeltNamesAreRefusedAndTheRestAreNumbers) {
    clProgramImage image;
    ASSERT_TRUE(AssembleImage(".org 0x0100\nadd: NOP\nafter_divide: NOP\n", "prog.s", image).empty());
    struct Case {
        const char* text;
        clTypedName withNames;
        clTypedName withoutNames;
        uint16_t value;       // Known: the name's value
        const char* unknown;  // Unknown: the name the refusal names
    };
    const Case cases[] = {
        {"add", clTypedName::Known, clTypedName::NotAName, 0x0100, ""},
        {" after_divide+2 ", clTypedName::Known, clTypedName::Unknown, 0x0103, "after_divide"},
        {"after_divde", clTypedName::Unknown, clTypedName::Unknown, 0, "after_divde"},
        {"dead_end", clTypedName::Unknown, clTypedName::Unknown, 0, "dead_end"},
        {"_1", clTypedName::Unknown, clTypedName::Unknown, 0, "_1"},
        {"dead+add", clTypedName::Unknown, clTypedName::Unknown, 0, "dead"},
        {"BEEF", clTypedName::NotAName, clTypedName::NotAName, 0, ""},
        {"1Fzz", clTypedName::NotAName, clTypedName::NotAName, 0, ""},
        {"0xbad_x", clTypedName::NotAName, clTypedName::NotAName, 0, ""},
        {"#5", clTypedName::NotAName, clTypedName::NotAName, 0, ""},
        {"", clTypedName::NotAName, clTypedName::NotAName, 0, ""},
    };
    const clProgramSymbols* const withNames = &image.m_symbols;
    const clProgramSymbols* const withoutNames = nullptr;
    for (const Case& c : cases) {
        for (const clProgramSymbols* symbols : {withNames, withoutNames}) {
            uint16_t value = 0xCAFE;
            std::string unknown;
            const clTypedName expected = symbols ? c.withNames : c.withoutNames;
            EXPECT_EQ(ReadTypedName(c.text, symbols, value, unknown), expected) << c.text;
            EXPECT_EQ(value, expected == clTypedName::Known ? c.value : 0xCAFE) << c.text;
            EXPECT_EQ(unknown, expected == clTypedName::Unknown ? c.unknown : "") << c.text;
        }
    }
}

}  // namespace
