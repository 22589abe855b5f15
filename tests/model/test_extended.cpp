// ADDX, SUBX and NEGX: carry-in from X and the sticky zero flag.
#include <gtest/gtest.h>

#include "model/emulator/emu_extended.h"
#include "model/emulator/emu_simple_dyadic.h"
#include "tests/model/instruction_test_support.h"

namespace {

// Runs the extended-precision instructions on single register sets, then as a chain, and checks
// text, length, cycles and constructor checks. X enters as a carry or borrow: ADDX of 0xFFFF + 0
// with X set makes 0x10000, so the result is 0 with X and C set. Z can be cleared but not set,
// which is why that sum appears with Z set and with Z clear. SUBX of 0x8000 - 0x7FFF - 1 gives
// zero with V set, since the true result lies below -32768.
TEST(ExtendedPrecision, ResultsAndFlags) {
    // clang-format off
    const RegCase cases[] = {
        // R0, R1, R2, R3, SP in; PS in; R0, R1, R2, R3, SP out; PS out.
        {"ADDX wraps to zero, Z stays set", Make<clDecodeADDX, 0xFC>,
         {0xFFFF, 0, 0, 0, 0}, PS_X | PS_Z, {0, 0, 0, 0, 0}, PS_X | PS_C | PS_Z},
        {"ADDX wraps to zero, Z stays clear", Make<clDecodeADDX, 0xFC>,
         {0xFFFF, 0, 0, 0, 0}, PS_X, {0, 0, 0, 0, 0}, PS_X | PS_C},
        {"ADDX overflows through the carry-in", Make<clDecodeADDX, 0xFC>,
         {0x7FFF, 0, 0, 0, 0}, PS_X | PS_Z, {0x8000, 0, 0, 0, 0}, PS_N | PS_V},
        {"ADDX of 0xFFFF + 0xFFFF + 1", Make<clDecodeADDX, 0xFC>,
         {0xFFFF, 0xFFFF, 0, 0, 0}, PS_X, {0xFFFF, 0xFFFF, 0, 0, 0}, PS_N | PS_X | PS_C},
        {"SUBX borrows to zero, Z unchanged", Make<clDecodeSUBX, 0xFD>,
         {0, 0xFFFF, 0, 0, 0}, PS_X | PS_Z, {0, 0xFFFF, 0, 0, 0}, PS_X | PS_C | PS_Z},
        {"SUBX overflows to zero", Make<clDecodeSUBX, 0xFD>,
         {0x8000, 0x7FFF, 0, 0, 0}, PS_X, {0, 0x7FFF, 0, 0, 0}, PS_V},
        {"SUBX of equal values with X set", Make<clDecodeSUBX, 0xFD>,
         {0x1234, 0x1234, 0, 0, 0}, PS_X | PS_Z, {0xFFFF, 0x1234, 0, 0, 0}, PS_N | PS_X | PS_C},
        {"NEGX of zero without X", Make<clDecodeNEGX, 0xFE>,
         {0, 0, 0, 0, 0}, PS_Z, {0, 0, 0, 0, 0}, PS_Z},
        {"NEGX of zero with X", Make<clDecodeNEGX, 0xFE>,
         {0, 0, 0, 0, 0}, PS_X | PS_Z, {0xFFFF, 0, 0, 0, 0}, PS_N | PS_X | PS_C},
        {"NEGX of 0x8000 without X", Make<clDecodeNEGX, 0xFE>,
         {0x8000, 0, 0, 0, 0}, 0, {0x8000, 0, 0, 0, 0}, PS_N | PS_V | PS_X | PS_C},
        {"NEGX of 0x8000 with X", Make<clDecodeNEGX, 0xFE>,
         {0x8000, 0, 0, 0, 0}, PS_X | PS_I | PS_D | PS_U, {0x7FFF, 0, 0, 0, 0}, PS_X | PS_C | PS_I | PS_D | PS_U},
    };
    // clang-format on
    for (const RegCase& c : cases) CheckCase(c);
}

// 0x0001FFFF + 0x0000FFFF as a two-word chain, low words first: ADD, then ADDX on the high words.
TEST(ExtendedPrecision, ChainCarriesAndKeepsZeroOnlyIfEveryWordIsZero) {
    // The whole sum is 0x0002FFFE. PS is left alone between the two instructions, because X is the
    // sole link from the low words to the high words.
    TinyMachine m;
    clDecodeADD addLow(0x44);  // ADD R0, R1
    clDecodeADDX addHigh(0xFC);

    m.regs[REG_R0] = 0xFFFF;
    m.regs[REG_R1] = 0xFFFF;
    addLow.Execute(m.regs, m.bus);
    EXPECT_EQ(m.regs[REG_R0], 0xFFFE);
    // 0xFFFF + 0xFFFF is 0x1FFFE, so X is now set; the high words then give 1 + 0 + 1 = 2.
    m.regs[REG_R0] = 0x0001;
    m.regs[REG_R1] = 0x0000;
    addHigh.Execute(m.regs, m.bus);
    EXPECT_EQ(m.regs[REG_R0], 0x0002);
    // The high sum produces no carry, so X is used up here and not handed on to a further word.
    EXPECT_EQ(Flags(m.regs[REG_PS]), Flags(0));

    // A non-zero word followed by a zero word: Z stays clear after both.
    m.regs[REG_PS] = PS_Z;
    // PS_Z alone leaves X clear, so this sum is 1 + 0 = 1 and clears Z.
    m.regs[REG_R0] = 1;
    m.regs[REG_R1] = 0;
    addHigh.Execute(m.regs, m.bus);
    // PS is not reloaded, so the zero result of 0 + 0 meets a Z that is already clear and must
    // leave it so.
    m.regs[REG_R0] = 0;
    addHigh.Execute(m.regs, m.bus);
    EXPECT_EQ(m.regs[REG_R0], 0);
    EXPECT_FALSE(m.regs[REG_PS] & PS_Z);
}

TEST(ExtendedPrecision, TextLengthAndCycles) {
    const clDecodeADDX addx(0xFC);
    const clDecodeSUBX subx(0xFD);
    const clDecodeNEGX negx(0xFE);
    EXPECT_EQ(Text(addx), "ADDX    R0, R1");
    EXPECT_EQ(Text(subx), "SUBX    R0, R1");
    EXPECT_EQ(Text(negx), "NEGX    R0");
    const clDecode* const all[] = {&addx, &subx, &negx};
    for (const clDecode* instruction : all) {
        EXPECT_EQ(instruction->NumBytes(), 1);
        // Nothing has been executed yet, so the count must be valid straight after construction.
        EXPECT_EQ(instruction->NumCycles(), 1);
    }
}

TEST(ExtendedPrecisionDeathTest, ConstructorsQuoteTheirOpcodeCheck) {
    // Each rejected opcode is a neighbour that belongs to another instruction, here SUBX, so the
    // constructor has to test for its own byte exactly.
    EXPECT_DEATH(clDecodeADDX(0xFD), AssertPattern("byte1 == OPCODE_ADDX"));
    EXPECT_DEATH(clDecodeSUBX(0xFC), AssertPattern("byte1 == OPCODE_SUBX"));
    EXPECT_DEATH(clDecodeNEGX(0xFF), AssertPattern("byte1 == OPCODE_NEGX"));
}

}  // namespace
