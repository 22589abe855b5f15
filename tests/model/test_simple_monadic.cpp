// Single-register instructions: SXT, NEG, TEST, INV, CLR, ABS, built from their bytes and executed.
#include <gtest/gtest.h>

#include "model/emulator/emu_simple_monadic.h"
#include "tests/model/instruction_test_support.h"

namespace {

// The byte repeats the register number in bits 3-2 and 1-0, so 0x75 is ABS R1. NEG sets flags as 0
// - value: one borrows and sets X and C, zero does not, and 0x8000 has no positive counterpart, so
// it stays and sets V. ABS of a negative value sets flags like NEG; for 5 or zero it clears X.
// SXT, TEST and CLR keep X. SXT looks at the low byte only: 0x1280 gives 0xFF80 and 0xAB7F gives
// 0x007F.
TEST(SingleRegister, ResultsAndFlags) {
    // clang-format off
    const RegCase cases[] = {
        // R0, R1, R2, R3, SP in; PS in; R0, R1, R2, R3, SP out; PS out.
        {"NEG R0 of zero", Make<clDecodeNEG, 0x60>,
         {0, 0, 0, 0, 0}, PS_X | PS_C | PS_V, {0, 0, 0, 0, 0}, PS_Z},
        {"NEG R0 of one", Make<clDecodeNEG, 0x60>,
         {1, 0, 0, 0, 0}, 0, {0xFFFF, 0, 0, 0, 0}, PS_N | PS_X | PS_C},
        {"NEG R0 of 0x8000 overflows", Make<clDecodeNEG, 0x60>,
         {0x8000, 0, 0, 0, 0}, 0, {0x8000, 0, 0, 0, 0}, PS_N | PS_V | PS_X | PS_C},
        {"ABS R1 of -1", Make<clDecodeABS, 0x75>,
         {0, 0xFFFF, 0, 0, 0}, PS_N, {0, 0x0001, 0, 0, 0}, PS_X | PS_C},
        {"ABS R1 of 0x8000 overflows", Make<clDecodeABS, 0x75>,
         {0, 0x8000, 0, 0, 0}, 0, {0, 0x8000, 0, 0, 0}, PS_N | PS_V | PS_X | PS_C},
        {"ABS R1 of 5 clears X", Make<clDecodeABS, 0x75>,
         {0, 5, 0, 0, 0}, PS_X | PS_C | PS_V, {0, 5, 0, 0, 0}, 0},
        {"ABS R1 of zero", Make<clDecodeABS, 0x75>,
         {0, 0, 0, 0, 0}, PS_X, {0, 0, 0, 0, 0}, PS_Z},
        {"SXT R2 of 0x1280 extends the sign", Make<clDecodeSXT, 0x0A>,
         {0, 0, 0x1280, 0, 0}, PS_X, {0, 0, 0xFF80, 0, 0}, PS_N | PS_X},
        {"SXT R2 of 0xAB7F clears the high byte", Make<clDecodeSXT, 0x0A>,
         {0, 0, 0xAB7F, 0, 0}, PS_N | PS_C, {0, 0, 0x007F, 0, 0}, 0},
        {"TEST R3 of zero", Make<clDecodeTEST, 0x1F>,
         {0, 0, 0, 0, 0}, PS_X | PS_V | PS_C | PS_N, {0, 0, 0, 0, 0}, PS_Z | PS_X},
        {"TEST R3 of a negative value", Make<clDecodeTEST, 0x1F>,
         {0, 0, 0, 0x8001, 0}, PS_Z, {0, 0, 0, 0x8001, 0}, PS_N},
        {"CLR R1", Make<clDecodeCLR, 0x25>,
         {0, 0x1234, 0, 0, 0}, PS_X | PS_V | PS_C | PS_N | PS_D, {0, 0, 0, 0, 0}, PS_Z | PS_X | PS_D},
        {"INV R0 of 0xFFFF", Make<clDecodeINV, 0x30>,
         {0xFFFF, 0, 0, 0, 0}, PS_U, {0, 0, 0, 0, 0}, PS_Z | PS_U},
        {"INV R0 of 0x00FF", Make<clDecodeINV, 0x30>,
         {0x00FF, 0, 0, 0, 0}, 0, {0xFF00, 0, 0, 0, 0}, PS_N},
    };
    // clang-format on
    for (const RegCase& c : cases) CheckCase(c);
}

// Length and cycles are the same for all these instructions, so the rows carry only the text.
// Between them the rows print each of R0 to R3.
TEST(SingleRegister, TextLengthAndCycles) {
    struct Row {
        std::unique_ptr<clDecode> (*make)();
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {Make<clDecodeSXT, 0x00>, "SXT     R0"},  {Make<clDecodeTEST, 0x15>, "TEST    R1"},
        {Make<clDecodeCLR, 0x2A>, "CLR     R2"},  {Make<clDecodeINV, 0x3F>, "INV     R3"},
        {Make<clDecodeNEG, 0x6A>, "NEG     R2"},  {Make<clDecodeABS, 0x7F>, "ABS     R3"},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Built anew for each row and destroyed at the end of the iteration.
        const auto instruction = row.make();
        EXPECT_EQ(Text(*instruction), row.text);
        EXPECT_EQ(instruction->NumBytes(), 1) << row.text;
        EXPECT_EQ(instruction->NumCycles(), 1) << row.text;
    }
}

// The patterns contain the conditions as they are written in the constructors, so a reworded
// condition must be changed here too.
TEST(SingleRegisterDeathTest, ConstructorsQuoteTheirChecks) {
    // TEST shares its group with AND, which is why its check names that group; 0x25 has 2 in the
    // high four bits instead of 1.
    EXPECT_DEATH(clDecodeTEST(0x25), AssertPattern("((byte1 & 0xF0) >> 4) == OPCODE_GROUP_AND"));
    // 0x11 passes the group check and fails the next one: its register fields are 1 and 0, which
    // makes it an AND.
    EXPECT_DEATH(clDecodeTEST(0x11), AssertPattern("EMU_ExtractRA(byte1) == EMU_ExtractRB(byte1)"));
    EXPECT_DEATH(clDecodeNEG(0x61), AssertPattern("((byte1 >> 2) & 3) == (byte1 & 3)"));
    // The registers match in 0x60, so only the group is wrong: 6 belongs to SUB and NEG.
    EXPECT_DEATH(clDecodeABS(0x60), AssertPattern("(byte1 >> 4) == OPCODE_GROUP_CMP"));
}

}  // namespace
