// Multiply, divide (with its division-by-zero trap), square root and the no-operations.
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/emulator/emu_misc.h"
#include "tests/model/instruction_test_support.h"

namespace {

// Checks multiply, divide, square root and the no-operations, first on chosen register sets and
// then against ordinary C++ arithmetic over whole input ranges. Operands are in R0 and R1; long
// results appear in R2 and R3. Some instructions also replace an operand, so the range tests
// reload registers before reusing them. Division by zero has a test of its own, because it writes
// a stack frame and moves PC instead of producing a quotient.
constexpr uint16_t kAllFlags = 0x00FF;
// These flags survive multiply, divide and square root; rows that start from kAllFlags expect
// exactly this set afterwards.
constexpr uint16_t kKept = PS_I | PS_D | PS_U;

// Division rows pair D clear with D set: -7 by 2 gives -3 remainder -1, or with D -4 remainder 1.
// A signed divide leaves the divisor's magnitude in R1, so -2 comes back as 2. The square root
// puts its remainder in R1 and zero in R3: 0xFFFF is 255 * 255 + 510.
TEST(LongArithmetic, ResultsAndFlags) {
    // clang-format off
    const RegCase cases[] = {
        // R0, R1, R2, R3, SP in; PS in; R0, R1, R2, R3, SP out; PS out.
        {"MULU of 0xFFFF by 0xFFFF clears every arithmetic flag", Make<clDecodeMUL, 0xF8>,
         {0xFFFF, 0xFFFF, 0, 0, 0}, kAllFlags, {0xFFFF, 0xFFFF, 0x0001, 0xFFFE, 0}, kKept},
        {"MULS of -1 by -1 leaves the correction word", Make<clDecodeMUL, 0xF9>,
         {0xFFFF, 0xFFFF, 0, 0, 0}, 0, {0xFFFE, 0xFFFF, 0x0001, 0x0000, 0}, 0},
        {"MULS of 5 by 7", Make<clDecodeMUL, 0xF9>,
         {5, 7, 0, 0, 0}, PS_Z, {0, 7, 35, 0, 0}, 0},
        {"MULS of 2 by -3", Make<clDecodeMUL, 0xF9>,
         {2, 0xFFFD, 0, 0, 0}, 0, {0x0002, 0xFFFD, 0xFFFA, 0xFFFF, 0}, 0},
        {"DIV.U of 0xFFFF by 16", Make<clDecodeDIV, 0xFA>,
         {0xFFFF, 0x0010, 0, 0, 0}, kAllFlags, {0xFFFF, 0x0010, 0x0FFF, 0x000F, 0}, kKept},
        {"DIV.S of -7 by 2 truncates", Make<clDecodeDIV, 0xFB>,
         {0xFFF9, 2, 0, 0, 0}, PS_N | PS_C, {0xFFF9, 2, 0xFFFD, 0xFFFF, 0}, 0},
        {"DIV.S of -7 by 2 with D rounds down", Make<clDecodeDIV, 0xFB>,
         {0xFFF9, 2, 0, 0, 0}, PS_D, {0xFFF9, 2, 0xFFFC, 0x0001, 0}, PS_D},
        {"DIV.S of 7 by -2", Make<clDecodeDIV, 0xFB>,
         {7, 0xFFFE, 0, 0, 0}, 0, {7, 2, 0xFFFD, 0x0001, 0}, 0},
        {"DIV.S of 7 by -2 with D", Make<clDecodeDIV, 0xFB>,
         {7, 0xFFFE, 0, 0, 0}, PS_D, {7, 2, 0xFFFD, 0x0001, 0}, PS_D},
        {"DIV.S of -8 by 2 with D is exact", Make<clDecodeDIV, 0xFB>,
         {0xFFF8, 2, 0, 0, 0}, PS_D, {0xFFF8, 2, 0xFFFC, 0, 0}, PS_D},
        {"DIV.S of -32768 by -1 reports no overflow", Make<clDecodeDIV, 0xFB>,
         {0x8000, 0xFFFF, 0, 0, 0}, PS_V, {0x8000, 1, 0x8000, 0, 0}, 0},
        {"SQRT of 0xFFFF", Make<clDecodeSqrt, 0xF7>,
         {0, 0xFFFF, 0x1234, 0x5678, 0}, kAllFlags, {255, 510, 0x1234, 0, 0}, kKept},
        {"SQRT of 0x0100", Make<clDecodeSqrt, 0xF7>,
         {0, 0x0100, 0, 0, 0}, 0, {16, 0, 0, 0, 0}, 0},
        {"SQRT of 0", Make<clDecodeSqrt, 0xF7>,
         {7, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}, 0},
        {"NOP changes nothing", Make<clDecodeNOP, 0xFF>,
         {1, 2, 3, 4, 5}, kAllFlags, {1, 2, 3, 4, 5}, kAllFlags},
        {"NOP_x changes nothing", Make<clDecodeNOP, 0xC5>,
         {1, 2, 3, 4, 5}, PS_Z, {1, 2, 3, 4, 5}, PS_Z},
    };
    // clang-format on
    for (const RegCase& c : cases) CheckCase(c);
}

TEST(LongArithmetic, TextLengthAndCycles) {
    struct Row {
        // Holds a factory and not an object, so the table stays plain data and each row builds its
        // own instruction.
        std::unique_ptr<clDecode> (*make)();
        const char* text;
        int cycles;
    };
    // clang-format off
    const Row rows[] = {
        {Make<clDecodeNOP, 0xC5>, "NOP_x   ", 1}, {Make<clDecodeNOP, 0xFF>, "NOP     ", 1},
        {Make<clDecodeSqrt, 0xF7>, "SQRT    ", 18}, {Make<clDecodeMUL, 0xF8>, "MULU    ", 18},
        {Make<clDecodeMUL, 0xF9>, "MULS    ", 19}, {Make<clDecodeDIV, 0xFA>, "DIV.U   ", 18},
        {Make<clDecodeDIV, 0xFB>, "DIV.S   ", 19},
    };
    // clang-format on
    for (const Row& row : rows) {
        const auto instruction = row.make();
        EXPECT_EQ(Text(*instruction), row.text);
        EXPECT_EQ(instruction->NumBytes(), 1) << row.text;
        // No row has been executed, so the divides report their normal count here and not that of
        // the trap.
        EXPECT_EQ(instruction->NumCycles(), row.cycles) << row.text;
    }
}

// The divide at 0x0200 traps through vector 1 with a three-byte frame, for both forms and vector bases.
TEST(LongArithmetic, DivisionByZeroTraps) {
    for (int opcode : {0xFA, 0xFB}) {
        for (uint16_t vectorBase : {uint16_t{0x0000}, uint16_t{0xFFF0}}) {
            SCOPED_TRACE(testing::Message() << "opcode " << opcode << ", vector base " << vectorBase);
            // R1 is never assigned before the first divide: the zero divisor is the initial
            // register value, which the check of R1 further down confirms.
            TinyMachine m;
            m.regs[REG_R0] = 0x1234;
            m.regs[REG_R2] = 0xAAAA;
            m.regs[REG_R3] = 0xBBBB;
            m.regs[REG_SP] = 0x1000;
            m.regs[REG_PC] = 0x0200;
            m.regs[REG_PS] = PS_I | PS_N | PS_Z | PS_V | PS_X | PS_C | PS_D;
            m.regs[REG_VBASE] = vectorBase;
            clDecodeDIV divide(opcode);
            divide.Execute(m.regs, m.bus);

            const uint16_t pushedPs = PS_I | PS_N | PS_Z | PS_X | PS_D;  // C and V cleared before the push
            ASSERT_EQ(m.bus.m_count, 3);
            const struct {
                uint16_t address;
                uint16_t value;
            } writes[] = {{0x0FFE, 0x01}, {0x0FFF, 0x02}, {0x0FFD, pushedPs}};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(m.bus.m_log[i].m_kind, clAccessKind::Write);
                EXPECT_FALSE(m.bus.m_log[i].m_word);
                EXPECT_EQ(m.bus.m_log[i].m_address, writes[i].address);
                EXPECT_EQ(m.bus.m_log[i].m_value, writes[i].value);
                EXPECT_EQ(m.memory[writes[i].address], writes[i].value);
            }
            EXPECT_EQ(m.regs[REG_SP], 0x0FFD);
            // PC becomes the vector's own address, 0x0004 or 0xFFF4. No address is fetched from
            // there, as the log holds three writes and no read.
            EXPECT_EQ(m.regs[REG_PC], static_cast<uint16_t>(vectorBase + 4));
            EXPECT_EQ(Flags(m.regs[REG_PS]), Flags(pushedPs & ~PS_I));
            EXPECT_EQ(m.regs[REG_R0], 0x1234);
            EXPECT_EQ(m.regs[REG_R1], 0);
            EXPECT_EQ(m.regs[REG_R2], 0xAAAA);
            EXPECT_EQ(m.regs[REG_R3], 0xBBBB);
            EXPECT_EQ(divide.NumCycles(), 7);

            // The next division by a non-zero divisor reports its normal count again.
            m.regs[REG_R1] = 3;
            // The same object is used again on purpose: the 7 cycles of the trap must not stick to
            // it.
            divide.Execute(m.regs, m.bus);
            EXPECT_EQ(divide.NumCycles(), opcode == 0xFB ? 19 : 18);
        }
    }
}

TEST(LongArithmetic, SquareRootIsExactForEveryInput) {
    TinyMachine m;
    clDecodeSqrt sqrt(0xF7);
    // The counter is wider than 16 bits, since a uint16_t could not pass 0xFFFF and the loop would
    // not end.
    for (unsigned v = 0; v <= 0xFFFF; ++v) {
        // R1 has to be loaded each time because the previous root left its remainder there.
        m.regs[REG_R1] = static_cast<uint16_t>(v);
        sqrt.Emulate(m.regs, m.bus);
        const unsigned s = m.regs[REG_R0];
        // Pins s down as the largest integer whose square fits. For 0xFFFF, 255 squared is 65025
        // and 256 squared is 65536, which an unsigned int still holds.
        ASSERT_TRUE(s * s <= v && (s + 1) * (s + 1) > v) << "sqrt(" << v << ") gave " << s;
        ASSERT_EQ(m.regs[REG_R1], v - s * s) << "remainder of " << v;
    }
}

// Every dividend against divisors of both signs and sizes: D clear truncates towards zero; D set keeps
// the remainder in 0 .. |divisor| - 1; the unsigned form is plain division.
TEST(LongArithmetic, DivisionAgreesWithReferenceArithmetic) {
    TinyMachine m;
    clDecodeDIV divu(0xFA), divs(0xFB);
    for (int b : {1, -1, 2, -2, 3, -7, 10, 255, -256, 0x7FFF, -0x8000}) {
        for (int ua = 0; ua <= 0xFFFF; ++ua) {
            // The same 16 bits serve both forms: 0xFFF9 is 65529 for DIV.U and -7 for DIV.S.
            const int a = static_cast<int16_t>(ua);
            const uint16_t ub = static_cast<uint16_t>(b);

            m.regs[REG_R0] = static_cast<uint16_t>(ua);
            m.regs[REG_R1] = ub;
            divu.Emulate(m.regs, m.bus);
            ASSERT_EQ(m.regs[REG_R2], ua / ub) << ua << " / " << ub;
            ASSERT_EQ(m.regs[REG_R3], ua % ub) << ua << " % " << ub;

            // Reloaded before each signed divide, because the instruction overwrites R1 with the
            // magnitude; R0 is left intact and needs no reload.
            m.regs[REG_R1] = ub;
            m.regs[REG_PS] = 0;
            divs.Emulate(m.regs, m.bus);
            ASSERT_EQ(m.regs[REG_R1], std::abs(b));
            // The reference divides as int, so -32768 / -1 is 32768 without overflow and narrows
            // to 0x8000, the quotient the instruction gives.
            ASSERT_EQ(m.regs[REG_R2], static_cast<uint16_t>(a / b)) << a << " / " << b;
            ASSERT_EQ(m.regs[REG_R3], static_cast<uint16_t>(a % b)) << a << " % " << b;

            m.regs[REG_R1] = ub;
            m.regs[REG_PS] = PS_D;
            divs.Emulate(m.regs, m.bus);
            // The remainder is kept unsigned: a negative one such as -1 would read as 65535 and
            // fail the limit below.
            const int q = static_cast<int16_t>(m.regs[REG_R2]), r = m.regs[REG_R3];
            ASSERT_LT(r, std::abs(b)) << a << " / " << b << " with D";
            // Comparing modulo 65536 admits the quotient of -32768 by -1, which reads back as
            // -32768.
            ASSERT_EQ(static_cast<uint16_t>(b * q + r), static_cast<uint16_t>(a))
                << a << " / " << b << " with D";
        }
    }
}

// MULS's R0 is what the high word of the unsigned product exceeds the high word of the signed one by.
TEST(LongArithmetic, ProductsAndTheSignedCorrectionWord) {
    TinyMachine m;
    clDecodeMUL mulu(0xF8), muls(0xF9);
    for (uint16_t b : {0x0000, 0x0001, 0x0002, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF}) {
        for (unsigned ua = 0; ua <= 0xFFFF; ++ua) {
            const uint16_t a = static_cast<uint16_t>(ua);
            m.regs[REG_R0] = a;
            m.regs[REG_R1] = b;
            mulu.Emulate(m.regs, m.bus);
            // Widened first, because 0xFFFF * 0xFFFF does not fit the int that two uint16_t
            // operands would be promoted to.
            const uint32_t unsignedProduct = uint32_t{a} * b;
            ASSERT_EQ(m.regs[REG_R2] | (uint32_t{m.regs[REG_R3]} << 16), unsignedProduct);

            // Runs on the R0 and R1 that MULU has left, so this line also depends on MULU
            // preserving both factors.
            muls.Emulate(m.regs, m.bus);
            const uint32_t signedProduct = static_cast<uint32_t>(int32_t{int16_t(a)} * int16_t(b));
            ASSERT_EQ(m.regs[REG_R2] | (uint32_t{m.regs[REG_R3]} << 16), signedProduct) << a << " * " << b;
            // For 2 * -3 the high words are 0x0001 and 0xFFFF, and their difference modulo 65536
            // is 2. R0 is overwritten with it, hence the reload in each pass.
            ASSERT_EQ(m.regs[REG_R0], static_cast<uint16_t>((unsignedProduct >> 16) - (signedProduct >> 16)))
                << a << " * " << b;
            ASSERT_EQ(m.regs[REG_R1], b);
        }
    }
}

TEST(LongArithmeticDeathTest, ConstructorsQuoteTheirOpcodeCheck) {
    EXPECT_DEATH(clDecodeSqrt(0xF8), AssertPattern("byte1 == OPCODE_SQRT"));
    // NOP accepts two opcodes, so the quoted condition names both; 0xC4 is the POP PS next to
    // NOP_x.
    EXPECT_DEATH(clDecodeNOP(0xC4), AssertPattern("(byte1 == kOpcodeNopX) || (byte1 == kOpcodeNop)"));
}

}  // namespace
