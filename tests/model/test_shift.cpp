// The shifter as tiny programs: one table row per instruction, R0 shifted and R1 as count register
// unless the opcode byte says otherwise.
#include <gtest/gtest.h>

#include <vector>

#include "model/emulator/emu_shift.h"
#include "tests/model/tiny_program.h"

namespace {

using tiny::Flags;
using tiny::Program;
using tiny::Text;

// Checks the shifter in two ways: a table of single instructions with hand-written results, and a
// sweep against a slow model that moves one bit at a time. The table covers what the sweep does
// not, namely the text, PC and the absence of bus accesses. The model decodes the second byte on
// its own and returns value, flags and cycles, so the two computations share only their inputs.
// Between them, a short test shows that the cycle count belongs to the latest execution.
struct ShiftCase {
    const char* what;
    // In byte2 the top two bits choose the operation, 0x20 takes the distance from a register, and
    // 0x10 is the sign of an immediate or, with 0x20, asks for negation. 0x08 together with 0x20
    // selects the weight form.
    uint8_t byte1, byte2;
    uint16_t r0, r1, ps;
    uint16_t r0After, r1After, psAfter;
    // Four cycles plus one for each place moved, so distance 0 costs 4 and distance 16 costs 20.
    int cycles;
    const char* text;
};

using tiny::I, tiny::N, tiny::Z, tiny::V, tiny::X, tiny::C;

// The text follows the encoding, not the direction taken. With 19 in the count register, the low
// five bits mean -13, and negation makes that 13 to the left: 0x0008 loses its one-bit in the last
// step, so the result is 0 with C set, after 17 cycles.
const ShiftCase kShiftCases[] = {
    // Immediate distances: the text always carries the left-hand mnemonic.
    {"distance 0 keeps X, clears C and V", 0xD8, 0x00, 0x8001, 0, X | C | V, 0x8001, 0, X | N, 4,
     "LSL     R0, #0"},
    {"-16 is right by 16", 0xD8, 0x10, 0x8001, 0, 0, 0x0000, 0, Z | X | C, 20, "LSL     R0, #-16"},
    {"+15 to the left", 0xD8, 0x0F, 0x0003, 0, 0, 0x8000, 0, N | X | C, 19, "LSL     R0, #15"},
    {"logical right shifts in zeros", 0xD8, 0x1F, 0x8003, 0, 0, 0x4001, 0, X | C, 5, "LSL     R0, #-1"},
    {"arithmetic left sets V once the sign changed", 0xD8, 0x42, 0x4000, 0, 0, 0x0000, 0, Z | V | X | C, 6,
     "ASL     R0, #2"},
    {"arithmetic left into the sign bit sets V", 0xD8, 0x42, 0x6000, 0, 0, 0x8000, 0, N | V | X | C, 6,
     "ASL     R0, #2"},
    {"arithmetic right keeps the sign and never sets V", 0xD8, 0x51, 0x8000, 0, X | V, 0xFFFF, 0, N, 19,
     "ASL     R0, #-15"},
    {"rotate left carries bit 15 round, X unchanged", 0xD8, 0x81, 0x8001, 0, X, 0x0003, 0, X | C, 5,
     "ROL     R0, #1"},
    {"rotate by 0 clears C", 0xD8, 0x80, 0x1234, 0, X | C, 0x1234, 0, X, 4, "ROL     R0, #0"},
    {"rotate through X right, X clear", 0xD8, 0xDF, 0x0001, 0, 0, 0x0000, 0, Z | X | C, 5, "ROXL    R0, #-1"},
    {"rotate through X right, X set", 0xD8, 0xDF, 0x0001, 0, X, 0x8000, 0, N | X | C, 5, "ROXL    R0, #-1"},
    {"rotate through X left is a 17-bit rotation", 0xD8, 0xC2, 0x8000, 0, X, 0x0003, 0, 0, 6,
     "ROXL    R0, #2"},
    {"rotate through X by 0 copies X into C", 0xD8, 0xC0, 0x1234, 0, X, 0x1234, 0, X | C, 4,
     "ROXL    R0, #0"},

    // Register distances: the low five bits as a signed number, negated for the right-hand mnemonic.
    {"negated register 3 is right by 3", 0xD8, 0x31, 0x00F0, 3, 0, 0x001E, 3, 0, 7, "LSR     R0, R1"},
    {"negated register 0 changes nothing", 0xD8, 0x31, 0x00F0, 0, X | C, 0x00F0, 0, X, 4, "LSR     R0, R1"},
    {"negated register 16 is right by 16", 0xD8, 0x31, 0x8001, 16, 0, 0x0000, 16, Z | X | C, 20,
     "LSR     R0, R1"},
    {"negated register 19 is left by 13", 0xD8, 0x31, 0x0008, 19, 0, 0x0000, 19, Z | X | C, 17,
     "LSR     R0, R1"},
    {"register 16 is right by 16 despite the text", 0xD8, 0x21, 0x8001, 16, 0, 0x0000, 16, Z | X | C, 20,
     "LSL     R0, R1"},
    {"only the low five bits of the register count", 0xD8, 0x21, 0x0001, 0x0105, 0, 0x0020, 0x0105, 0, 9,
     "LSL     R0, R1"},
    {"bit 2 of the operand byte is ignored", 0xD8, 0x25, 0x0001, 2, 0, 0x0004, 2, 0, 6, "LSL     R0, R1"},
    {"arithmetic right by register", 0xD8, 0x71, 0x8002, 1, 0, 0xC001, 1, N, 5, "ASR     R0, R1"},
    {"rotate right by register", 0xD8, 0xB1, 0x0001, 1, 0, 0x8000, 1, N | C, 5, "ROR     R0, R1"},
    {"distance read before the shift when both registers are R1", 0xD9, 0x21, 0, 0x0003, 0, 0, 0x0018, 0, 7,
     "LSL     R1, R1"},

    // Weight form: the register becomes the number of one-bits that passed bit 0.
    {"weight of a rotate right by 16 counts every one-bit", 0xD8, 0xB9, 0xF00F, 16, I | N | V | X | C, 8, 16,
     I, 20, "ROR.WT  R0, R1"},
    {"weight of a logical right shift by 4", 0xD8, 0x39, 0x0007, 4, 0, 3, 4, C, 8, "LSR.WT  R0, R1"},
    {"weight of a left shift counts only the first bit 0", 0xD8, 0x29, 0x0003, 3, 0, 1, 3, C, 7,
     "LSL.WT  R0, R1"},
    {"weight with distance 0 is zero", 0xD8, 0x39, 0xFFFF, 0, N | X, 0, 0, Z, 4, "LSR.WT  R0, R1"},
    {"weight form text of rotate through X", 0xD8, 0xFB, 0x0001, 0, 0, 0, 0, Z, 4, "ROXR.WT R0, R3"},
};

TEST(Shifter, TableOfShiftsAndRotates) {
    for (const ShiftCase& c : kShiftCases) {
        SCOPED_TRACE(c.what);
        Program p;
        p.Load(0x0100, {c.byte1, c.byte2});
        p.regs[REG_R0] = c.r0;
        p.regs[REG_R1] = c.r1;
        p.regs[REG_PS] = c.ps;
        clDecode& shift = p.Step();
        EXPECT_EQ(Text(shift), c.text);
        EXPECT_EQ(p.regs[REG_R0], c.r0After);
        EXPECT_EQ(p.regs[REG_R1], c.r1After);
        EXPECT_EQ(Flags(p.regs[REG_PS]), Flags(c.psAfter));
        EXPECT_EQ(shift.NumCycles(), c.cycles);
        EXPECT_EQ(p.regs[REG_PC], 0x0102);
        // The shifter works on registers alone, so the log has to stay empty.
        EXPECT_EQ(p.bus.m_count, 0);
    }
}

TEST(Shifter, CyclesAreZeroUntilTheFirstExecutionAndFollowTheLatest) {
    clDecodeShifter shift(0xD8, 0x21);  // LSL R0, R1
    // The distance is in R1, which the object cannot know before it runs, so there is no count to
    // report yet.
    EXPECT_EQ(shift.NumCycles(), 0);
    Program p;
    p.regs[REG_R1] = 5;
    shift.Execute(p.regs, p.bus);
    EXPECT_EQ(shift.NumCycles(), 9);
    // The same object runs again with a shorter distance, so a count that added up or kept its
    // maximum would fail.
    p.regs[REG_R1] = 0;
    shift.Execute(p.regs, p.bus);
    EXPECT_EQ(shift.NumCycles(), 4);
}

// The shifter as the processor works, one place per step: every bit that leaves, the sign after each
// step and the bit in bit 0 before each step. The instruction computes the same in one go.
struct Shifted {
    uint16_t value, ps;
    int cycles;
};

Shifted ShiftOnePlaceAtATime(uint8_t byte2, uint16_t target, uint16_t count, uint16_t ps) {
    // The order matters: the enumerators are compared with the top two bits of byte2, 0 to 3.
    enum { Logical, Arithmetic, Rotate, ThroughX };
    const int operation = (byte2 >> 6) & 3;
    const bool countInRegister = (byte2 & 0x20) != 0;
    // Both bits are required, because 0x10 without 0x20 is the sign of an immediate distance.
    const bool negate = (byte2 & 0x30) == 0x30;
    const bool weightForm = (byte2 & 0x28) == 0x28;
    const auto immediate = static_cast<uint16_t>((byte2 & 0x10) ? ((byte2 & 0x1F) | 0xFFF0) : (byte2 & 0x1F));
    uint16_t raw = countInRegister ? (count & 0x1F) : immediate;
    // Extends the sign of the five-bit number: 0x13 becomes 0xFFF3, which is -13.
    if (raw & 0x10) raw |= 0xFFF0;
    if (negate) raw = static_cast<uint16_t>(-raw);
    // Bit 4 decides the direction even after negation. -16 is 0xFFF0 and negates to 0x0010, which
    // still has the bit set, so 16 is to the right in both cases; left distances end at 15.
    const bool right = (raw & 0x10) != 0;
    const int distance = right ? (-raw & 0x1F) : raw;

    uint16_t value = target;
    const uint16_t sign = value & 0x8000;
    // The carry starts as X, so a rotate through X by 0 places ends with C equal to X.
    bool carry = (ps & PS_X) != 0, out = false, signChanged = false;
    int weight = 0;
    for (int step = 0; step < distance; ++step) {
        // Counted before the move, so it sees the bits that pass bit 0. Shifting 0x0003 left by 3
        // counts 1, as zeros follow from the right after the first step.
        weight += value & 1;
        // Must be read before value changes, as the leaving bit is lost afterwards.
        out = right ? (value & 1) != 0 : (value & 0x8000) != 0;
        bool in = false;
        if (operation == Arithmetic) in = right && (value & 0x8000) != 0;
        if (operation == Rotate) in = out;
        if (operation == ThroughX) {
            in = carry;
            // The bit that leaves waits in the carry for one step before it re-enters, which makes
            // the rotation 17 bits long.
            carry = out;
        }
        value = right ? static_cast<uint16_t>((value >> 1) | (in ? 0x8000 : 0))
                      : static_cast<uint16_t>((value << 1) | (in ? 1 : 0));
        // Stays set once the sign has differed from the original. 0x4000 shifted left by 2 passes
        // through 0x8000 and ends at 0, so the final value alone would miss it.
        signChanged = signChanged || (value & 0x8000) != sign;
    }
    auto put = [&ps](uint16_t mask, bool on) { ps = on ? (ps | mask) : (ps & ~mask); };
    const bool lastOut = distance > 0 && out;
    if (operation == Logical || operation == Arithmetic) {
        put(PS_V, operation == Arithmetic && signChanged);
        put(PS_C, lastOut);
        // A shift by 0 clears C but keeps X, so X needs this condition of its own.
        if (distance > 0) put(PS_X, lastOut);
    } else {
        put(PS_V, false);
        // A plain rotate leaves X alone, while a rotate through X writes the final carry to both C
        // and X.
        put(operation == Rotate ? PS_C : PS_C | PS_X, operation == Rotate ? lastOut : carry);
    }
    put(PS_N, (value & 0x8000) != 0);
    put(PS_Z, value == 0);
    if (weightForm) {
        value = static_cast<uint16_t>(weight);
        // Runs after the normal flags and replaces them: N, V and X are cleared, then Z and C are
        // set from the count. A weight of 3 is odd and sets C.
        ps &= ~(PS_N | PS_V | PS_X);
        put(PS_Z, weight == 0);
        put(PS_C, (weight & 1) != 0);
    }
    return {value, ps, distance + 4};
}

// Every form, distance and count register, with X clear and set, on values that cover every bit pattern
// at the edges and a spread of others.
TEST(Shifter, EveryFormAgreesWithShiftingOnePlaceAtATime) {
    std::vector<uint16_t> values = {0x0000, 0xFFFF, 0x8000, 0x0001, 0x7FFF, 0x8001, 0x4000, 0xC000};
    // Adds a value every 251 steps to the edge cases above; the 32-bit counter can pass 0xFFFF and
    // end the loop.
    for (uint32_t v = 3; v < 0x10000; v += 251) values.push_back(static_cast<uint16_t>(v));
    Program p;
    for (int byte2 = 0; byte2 < 0x100; ++byte2) {
        // Counts go beyond 31 so that bits above the low five are set too: 33 must act like 1.
        for (uint16_t count = 0; count < 0x40; count += 3) {
            for (const uint16_t value : values) {
                // Starting with the flags set shows those that should be cleared, and starting
                // from zero shows those that should be set.
                for (const uint16_t ps : {uint16_t{0}, uint16_t(X | C | V | N | Z)}) {
                    // R2 shifted, R1 the count register unless byte2 names another.
                    clDecodeShifter shift(0xDA, byte2);
                    // The three registers other than the target hold the same count, so the low
                    // two bits of byte2 may name any of them.
                    p.regs[REG_R0] = p.regs[REG_R1] = p.regs[REG_R3] = count;
                    p.regs[REG_R2] = value;
                    p.regs[REG_PS] = ps;
                    // When byte2 names R2, the register is both target and count, so the model
                    // must get the unshifted value as its count.
                    const uint16_t countRead = (byte2 & 3) == 2 ? value : count;
                    const Shifted expected = ShiftOnePlaceAtATime(byte2, value, countRead, ps);
                    shift.Emulate(p.regs, p.bus);
                    ASSERT_EQ(p.regs[REG_R2], expected.value)
                        << std::hex << "byte2 " << byte2 << " value " << value << " count " << count;
                    ASSERT_EQ(Flags(p.regs[REG_PS]), Flags(expected.ps))
                        << std::hex << "byte2 " << byte2 << " value " << value << " count " << count;
                    ASSERT_EQ(shift.NumCycles(), expected.cycles);
                }
            }
            // Immediate forms do not read the count register: one count is enough.
            if ((byte2 & 0x20) == 0) break;
        }
    }
}

}  // namespace
