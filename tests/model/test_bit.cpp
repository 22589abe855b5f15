// Bit test, change, clear and set as tiny programs.
#include <gtest/gtest.h>

#include "model/emulator/emu_bit.h"
#include "tests/model/tiny_program.h"

namespace {

using tiny::Flags;
using tiny::Program;
using tiny::Text;

// One row runs one two-byte instruction: R0, R1 and PS are loaded from r0, r1 and ps, and the
// After fields must match exactly, so a row also shows which register stays untouched.
struct BitCase {
    const char* what;
    uint8_t byte1, byte2;
    uint16_t r0, r1, ps;
    uint16_t r0After, r1After, psAfter;
    const char* text;
};

using tiny::N, tiny::Z, tiny::V, tiny::X, tiny::C;
// Every low-byte flag except Z (0x04), so the clear row shows that the other seven flags survive.
constexpr uint16_t ALL_BUT_Z = 0xFB;

// Z reports the bit before the operation: BSET R0, #15 on 0x0000 gives 0x8000 with Z set. The low
// two bits of byte1 pick the register, the top two of byte2 the operation, and bit 5 of byte2
// takes the bit number from a register, where 0x0013 selects bit 3.
const BitCase kBitCases[] = {
    {"test of a set bit clears Z", 0xDC, 0x00, 0x0001, 0, Z, 0x0001, 0, 0, "BTST    R0, #0"},
    {"test of a clear bit sets Z", 0xDC, 0x01, 0x0001, 0, 0, 0x0001, 0, Z, "BTST    R0, #1"},
    {"set reports the bit as it was, other flags kept", 0xDC, 0xCF, 0x0000, 0, N | V | X | C, 0x8000, 0,
     N | V | X | C | Z, "BSET    R0, #15"},
    {"clear", 0xDC, 0x83, 0xFFFF, 0, ALL_BUT_Z, 0xFFF7, 0, ALL_BUT_Z, "BCLR    R0, #3"},
    {"change", 0xDD, 0x47, 0, 0x0080, 0, 0, 0x0000, 0, "BCHG    R1, #7"},
    {"bit 4 of the operand byte is ignored", 0xDC, 0x12, 0x0004, 0, 0, 0x0004, 0, 0, "BTST    R0, #2"},
    {"bit number from a register uses its low four bits", 0xDC, 0xE1, 0x0000, 0x0013, 0, 0x0008, 0x0013, Z,
     "BSET    R0, R1"},
    {"register form ignores bits 3 and 2", 0xDC, 0xAD, 0x0002, 0x0001, 0, 0x0000, 0x0001, 0,
     "BCLR    R0, R1"},
    {"bit number read before its own register changes", 0xDD, 0xE1, 0, 0x0004, 0, 0, 0x0014, Z,
     "BSET    R1, R1"},
};

TEST(BitGroup, TableOfBitOperations) {
    for (const BitCase& c : kBitCases) {
        SCOPED_TRACE(c.what);
        Program p;
        p.Load(0x0100, {c.byte1, c.byte2});
        p.regs[REG_R0] = c.r0;
        p.regs[REG_R1] = c.r1;
        p.regs[REG_PS] = c.ps;
        clDecode& bit = p.Step();
        EXPECT_EQ(Text(bit), c.text);
        EXPECT_EQ(p.regs[REG_R0], c.r0After);
        EXPECT_EQ(p.regs[REG_R1], c.r1After);
        EXPECT_EQ(Flags(p.regs[REG_PS]), Flags(c.psAfter));
        // Immediate and register forms cost the same, whatever the operation.
        EXPECT_EQ(bit.NumCycles(), 3);
        EXPECT_EQ(p.regs[REG_PC], 0x0102);
        EXPECT_EQ(p.bus.m_count, 0);
    }
}

// Bit 7 of 0x1234 is clear, so the first change sets Z and gives 0x12B4; the second finds it set
// and clears Z.
TEST(BitGroup, ChangingTwiceRestoresTheRegisterAndZFollowsTheBit) {
    Program p;
    p.Load(0x0100, {0xDE, 0x47, 0xDE, 0x47});  // BCHG R2, #7 twice
    p.regs[REG_R2] = 0x1234;
    p.Step();
    EXPECT_EQ(p.regs[REG_R2], 0x12B4);
    EXPECT_EQ(Flags(p.regs[REG_PS]), Flags(Z));
    p.Step();
    EXPECT_EQ(p.regs[REG_R2], 0x1234);
    EXPECT_EQ(Flags(p.regs[REG_PS]), Flags(0));
}

TEST(BitGroup, ImmediateBitNumberShowsInDecimal) {
    EXPECT_EQ(Text(clDecodeBit(0xDE, 0xCF)), "BSET    R2, #15");
    EXPECT_EQ(Text(clDecodeBit(0xDF, 0x8A)), "BCLR    R3, #10");
}

}  // namespace
