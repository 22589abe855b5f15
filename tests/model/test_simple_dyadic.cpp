// Register-register instructions, AND/OR PS, ADD SP and ADDQ, each built from its bytes and executed.
#include <gtest/gtest.h>

#include "model/emulator/emu_simple_dyadic.h"
#include "tests/model/instruction_test_support.h"

namespace {

// Bits 1-0 of the byte name the destination and bits 3-2 the source, so 0x44 is R0, R1 and 0x45 is
// R1, R1. Adding 0x8000 to itself gives 0x10000: the register keeps 0x0000, the lost bit sets C
// and X, and V is set because two negative values gave a non-negative one. CMP sets C on a borrow
// but leaves X at its old value. MOVE between data registers and AND clear V and C and keep X,
// while MOVE to or from SP leaves all of PS alone, even for a zero value.
TEST(RegisterRegister, ResultsAndFlags) {
    // clang-format off
    const RegCase cases[] = {
        // R0, R1, R2, R3, SP in; PS in; R0, R1, R2, R3, SP out; PS out.
        {"ADD R1, R1 doubles 0x8000 to zero", Make<clDecodeADD, 0x45>,
         {0, 0x8000, 0, 0, 0}, 0, {0, 0x0000, 0, 0, 0}, PS_Z | PS_V | PS_X | PS_C},
        {"ADD R0, R1 overflows into the sign", Make<clDecodeADD, 0x44>,
         {0x7FFF, 1, 0, 0, 0}, 0, {0x8000, 1, 0, 0, 0}, PS_N | PS_V},
        {"ADD keeps I, D and U", Make<clDecodeADD, 0x44>,
         {2, 3, 0, 0, 0}, PS_I | PS_D | PS_U | PS_Z, {5, 3, 0, 0, 0}, PS_I | PS_D | PS_U},
        {"SUB R0, R1 borrows", Make<clDecodeSUB, 0x64>,
         {0, 1, 0, 0, 0}, 0, {0xFFFF, 1, 0, 0, 0}, PS_N | PS_X | PS_C},
        {"SUB R0, R1 overflows", Make<clDecodeSUB, 0x64>,
         {0x8000, 1, 0, 0, 0}, 0, {0x7FFF, 1, 0, 0, 0}, PS_V},
        {"CMP R0, R1 borrows but leaves X clear", Make<clDecodeCMP, 0x74>,
         {1, 2, 0, 0, 0}, 0, {1, 2, 0, 0, 0}, PS_N | PS_C},
        {"CMP of equal values keeps X set", Make<clDecodeCMP, 0x74>,
         {5, 5, 0, 0, 0}, PS_X | PS_C | PS_N | PS_V, {5, 5, 0, 0, 0}, PS_Z | PS_X},
        {"MOVE R1, R0 of zero", Make<clDecodeMOVER, 0x01>,
         {0, 0x1234, 0, 0, 0}, PS_X | PS_C | PS_V | PS_N, {0, 0, 0, 0, 0}, PS_Z | PS_X},
        {"MOVE R0, SP leaves PS alone", Make<clDecodeMOVER, 0xF0>,
         {0x1111, 0, 0, 0, 0x0FFE}, PS_N | PS_C, {0x0FFE, 0, 0, 0, 0x0FFE}, PS_N | PS_C},
        {"MOVE SP, R0 leaves PS alone", Make<clDecodeMOVER, 0xF1>,
         {0, 0, 0, 0, 0x1000}, PS_C, {0, 0, 0, 0, 0}, PS_C},
        {"AND giving 0x8000", Make<clDecodeAND, 0x14>,
         {0xFFFF, 0x8000, 0, 0, 0}, PS_V | PS_C | PS_X, {0x8000, 0x8000, 0, 0, 0}, PS_N | PS_X},
        {"XOR R0, R1", Make<clDecodeXOR, 0x24>,
         {0x00FF, 0x0F0F, 0, 0, 0}, PS_Z | PS_I, {0x0FF0, 0x0F0F, 0, 0, 0}, PS_I},
        {"OR R3, R2", Make<clDecodeOR, 0x3B>,
         {0, 0, 0x00F0, 0x0F00, 0}, 0, {0, 0, 0x00F0, 0x0FF0, 0}, 0},
    };
    // clang-format on
    for (const RegCase& c : cases) CheckCase(c);
}

// ADD SP sign-extends its byte: 0xFC becomes 0xFFFC, so 0x1000 turns into 0x0FFC, and PS is
// untouched. ADDQ takes its amount from bits 3-2 (0x54 adds 1, 0x5C adds -1) and sets the flags of
// an addition even when the amount is negative. From zero, 0x0000 + 0xFFFF has no carry, so C and
// X end up clear; from one, 0x0001 + 0xFFFF is 0x10000 and both are set. Flags set as for a
// subtraction would be the other way round.
TEST(SpecialRegisterImmediates, ResultsAndFlags) {
    // clang-format off
    const RegCase cases[] = {
        {"AND PS, #0x00 clears every flag", Make<clDecodeANDI_PS, 0xF4, 0x00>,
         {0, 0, 0, 0, 0}, 0x00FF, {0, 0, 0, 0, 0}, 0},
        {"AND PS drops the high byte", Make<clDecodeANDI_PS, 0xF4, 0xFF>,
         {0, 0, 0, 0, 0}, 0xFF55, {0, 0, 0, 0, 0}, 0x0055},
        {"OR PS, #0x80 sets U only", Make<clDecodeORI_PS, 0xF5, 0x80>,
         {0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}, PS_U},
        {"ADD SP, #0xFFFC", Make<clDecodeADDI_SP, 0xF6, 0xFC>,
         {0, 0, 0, 0, 0x1000}, PS_N | PS_C, {0, 0, 0, 0, 0x0FFC}, PS_N | PS_C},
        {"ADD SP adds 127", Make<clDecodeADDI_SP, 0xF6, 0x7F>,
         {0, 0, 0, 0, 0x1000}, 0, {0, 0, 0, 0, 0x107F}, 0},
        {"ADD SP subtracts 128", Make<clDecodeADDI_SP, 0xF6, 0x80>,
         {0, 0, 0, 0, 0x1000}, 0, {0, 0, 0, 0, 0x0F80}, 0},
        {"ADD SP wraps at 0xFFFF", Make<clDecodeADDI_SP, 0xF6, 0x01>,
         {0, 0, 0, 0, 0xFFFF}, 0, {0, 0, 0, 0, 0x0000}, 0},
        {"ADDQ R0, #1 wraps to zero", Make<clDecodeADDQ, 0x54>,
         {0xFFFF, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}, PS_Z | PS_X | PS_C},
        {"ADDQ R0, #-1 from zero: no carry", Make<clDecodeADDQ, 0x5C>,
         {0, 0, 0, 0, 0}, PS_X | PS_C, {0xFFFF, 0, 0, 0, 0}, PS_N},
        {"ADDQ R0, #-1 from one: carry", Make<clDecodeADDQ, 0x5C>,
         {1, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}, PS_Z | PS_X | PS_C},
        {"ADDQ R1, #-2 overflows", Make<clDecodeADDQ, 0x59>,
         {0, 0x8001, 0, 0, 0}, 0, {0, 0x7FFF, 0, 0, 0}, PS_V | PS_X | PS_C},
        {"ADDQ R2, #2 overflows", Make<clDecodeADDQ, 0x52>,
         {0, 0, 0x7FFF, 0, 0}, 0, {0, 0, 0x8001, 0, 0}, PS_V | PS_N},
    };
    // clang-format on
    for (const RegCase& c : cases) CheckCase(c);
}

// The mnemonic is padded to eight columns before the operands. ADD SP shows a negative byte as the
// sign-extended word (0xFC prints as #0xFFFC), while 0x04 keeps two digits.
TEST(RegisterRegister, TextLengthAndCycles) {
    struct Row {
        // A plain function pointer, so the table itself holds no instructions; the loop builds
        // each one when it reaches the row.
        std::unique_ptr<clDecode> (*make)();
        const char* text;
        int bytes;
        int cycles;
    };
    // clang-format off
    const Row rows[] = {
        {Make<clDecodeXOR, 0x24>, "XOR     R0, R1", 1, 1},
        {Make<clDecodeMOVER, 0x01>, "MOVE    R1, R0", 1, 1},
        {Make<clDecodeMOVER, 0xF0>, "MOVE    R0, SP", 1, 2},
        {Make<clDecodeMOVER, 0xF1>, "MOVE    SP, R0", 1, 2},
        {Make<clDecodeAND, 0x14>, "AND     R0, R1", 1, 1},
        {Make<clDecodeOR, 0x3B>, "OR      R3, R2", 1, 1},
        {Make<clDecodeADD, 0x45>, "ADD     R1, R1", 1, 1},
        {Make<clDecodeSUB, 0x6E>, "SUB     R2, R3", 1, 1},
        {Make<clDecodeCMP, 0x7B>, "CMP     R3, R2", 1, 1},
        {Make<clDecodeANDI_PS, 0xF4, 0xFE>, "AND     PS, #0xFE", 2, 2},
        {Make<clDecodeORI_PS, 0xF5, 0x80>, "OR      PS, #0x80", 2, 2},
        {Make<clDecodeADDI_SP, 0xF6, 0x04>, "ADD     SP, #0x04", 2, 3},
        {Make<clDecodeADDI_SP, 0xF6, 0xFC>, "ADD     SP, #0xFFFC", 2, 3},
        {Make<clDecodeADDQ, 0x50>, "ADDQ    R0, #2", 1, 1},
        {Make<clDecodeADDQ, 0x5F>, "ADDQ    R3, #-1", 1, 1},
    };
    // clang-format on
    for (const Row& row : rows) {
        const auto instruction = row.make();
        // Text returns a std::string, so this compares characters and not pointers.
        EXPECT_EQ(Text(*instruction), row.text);
        // The row's text goes into the message because all rows fail on the same source line, and
        // an EXPECT failure lets the loop go on.
        EXPECT_EQ(instruction->NumBytes(), row.bytes) << row.text;
        EXPECT_EQ(instruction->NumCycles(), row.cycles) << row.text;
    }
}

// EXPECT_DEATH runs its statement in a child process, which must die with output matching the
// pattern. The pattern is built from the wording of the condition, so rewriting a constructor's
// check fails here even if its meaning stays the same.
TEST(RegisterRegisterDeathTest, ConstructorsQuoteTheirGroupCheck) {
    // The high four bits of 0x34 are 3, the group of OR, where XOR needs 2.
    EXPECT_DEATH(clDecodeXOR(0x34), AssertPattern("((byte1 & 0xF0) >> 4) == OPCODE_GROUP_XOR"));
    // 0xF5 is the byte of OR PS, one above the 0xF4 of AND PS.
    EXPECT_DEATH(clDecodeANDI_PS(0xF5, 0), AssertPattern("byte1 == OPCODE_ANDI_PS"));
    EXPECT_DEATH(clDecodeADDQ(0x45), AssertPattern("((byte1 >> 4) & 0xF) == OPCODE_GROUP_ADDQ"));
}

}  // namespace
