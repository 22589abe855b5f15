// Bits with an undefined state, multi-bit values and the slice and join bus devices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "model/emulator/cl_bit.h"
#include "tests/model/instruction_test_support.h"

namespace {

// Checks a bit class with a third, undefined state, the multi-bit value built from such bits, and
// two bus devices that copy bit ranges of a port into their own output. Results are read mostly
// through Value, which returns U, that is -1, for an undefined bit, so a table can list 0, 1 and U
// side by side. The devices take their ranges in Connect and fill the output in Update, in that
// order. Death tests match the text of the failed assertion.
constexpr int U = -1;

// U takes the default constructor because the integer constructor asserts that its argument is 0
// or 1, so clBit(-1) would abort the test.
clBit B(int state) {
    return state == U ? clBit() : clBit(state);
}

// A width-bit value from value, with bit undefinedBit made U.
clMultiBit WithUndefinedBit(int width, int value, int undefinedBit) {
    clMultiBit v(width, value);
    v[undefinedBit].SetUndefined();
    return v;
}

TEST(BitLogic, TruthTablesWithTheUndefinedState) {
    struct Row {
        int a, b, andAB, orAB, xorAB, equal;
    };
    // clang-format off
    const Row rows[] = {
        {0, 0, 0, 0, 0, 1}, {0, 1, 0, 1, 1, 0}, {1, 0, 0, 1, 1, 0}, {1, 1, 1, 1, 0, 1},
        {0, U, 0, U, U, U}, {U, 0, 0, U, U, U}, {1, U, U, U, U, U}, {U, 1, U, U, U, U},
        {U, U, U, U, U, U},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "a " << r.a << ", b " << r.b);
        const clBit a = B(r.a), b = B(r.b);
        EXPECT_EQ((a & b).Value(), r.andAB);
        EXPECT_EQ((a | b).Value(), r.orAB);
        EXPECT_EQ((a ^ b).Value(), r.xorAB);
        EXPECT_EQ((a == b).Value(), r.equal);
        // U has to pass through unchanged, since 1 - U would give 2; a defined 1 becomes 0 and a 0
        // becomes 1.
        EXPECT_EQ((a != b).Value(), r.equal == U ? U : 1 - r.equal);
    }
    const struct { int a, notA; } negations[] = {{0, 1}, {1, 0}, {U, U}};
    for (const auto& n : negations) {
        EXPECT_EQ((!B(n.a)).Value(), n.notA);
        // On a clBit the tilde inverts one bit, so ~B(1) is 0 and not -2 as it would be for an
        // int.
        EXPECT_EQ((~B(n.a)).Value(), n.notA);
    }
    EXPECT_EQ((B(1) == 1).Value(), 1);
    EXPECT_EQ((B(0) == 1).Value(), 0);
    EXPECT_EQ((B(U) == 0).Value(), U);
}

TEST(BitLogic, AssignmentAndCopyKeepTheState) {
    clBit bit;
    EXPECT_TRUE(bit.IsUndefined());
    bit = 1;
    EXPECT_EQ(bit.Value(), 1);
    const clBit copy = clBit();
    bit = copy;
    EXPECT_TRUE(bit.IsUndefined());
}

TEST(MultiBit, ValueAndText) {
    struct Row {
        int width;
        int value;
        uint16_t expectedValue;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {4, 0xA, 0xA, "A"},
        {5, 0x1F, 0x1F, "1F"},
        {16, 0x00FF, 0x00FF, "00FF"},
        {20, 0xF1234, 0x1234, "01234"},  // bits 16 and up fall out of Value
    };
    // clang-format on
    for (const Row& row : rows) {
        const clMultiBit v(row.width, row.value);
        EXPECT_EQ(v.Width(), row.width);
        EXPECT_EQ(v.Value(), row.expectedValue) << row.text;
        // Text has one hex digit for each started group of four bits, so 5 bits give two digits
        // and 20 bits give five, leading zero included.
        EXPECT_STREQ(v.Text(), row.text);
    }
    EXPECT_STREQ(clMultiBit(12).Text(), "UUU");
    // One undefined bit turns every digit into U: bit 5 lies in the middle digit, yet the digits 1
    // and 3 are lost too.
    EXPECT_STREQ(WithUndefinedBit(12, 0x123, 5).Text(), "UUU");
    EXPECT_STREQ(WithUndefinedBit(32, 0, 31).Text(), "UUUUUUUU");
}

TEST(MultiBit, EqualityIsUndefinedWhenAnyBitIs) {
    const clMultiBit v(16, 0x1234);
    EXPECT_EQ((v == 0x1234).Value(), 1);
    EXPECT_EQ((v == 0x1235).Value(), 0);
    EXPECT_EQ((WithUndefinedBit(16, 0x1234, 15) == 0x1234).Value(), U);

    EXPECT_EQ((v == clMultiBit(16, 0x1234)).Value(), 1);
    EXPECT_EQ((v != clMultiBit(16, 0x1234)).Value(), 0);
    EXPECT_EQ((v == clMultiBit(16, 0x1034)).Value(), 0);
    EXPECT_EQ((v != clMultiBit(16, 0x1034)).Value(), 1);
    EXPECT_EQ((v == WithUndefinedBit(16, 0x1234, 0)).Value(), U);
    EXPECT_EQ((v != WithUndefinedBit(16, 0x1234, 0)).Value(), U);
    // The left operand's width counts; the narrower right operand is U above its width.
    EXPECT_EQ((clMultiBit(4, 0xA) == clMultiBit(8, 0x5A)).Value(), 1);
    EXPECT_EQ((clMultiBit(8, 0x0A) == clMultiBit(4, 0xA)).Value(), 0);
}

TEST(MultiBit, AssignmentSetUndefinedAndReset) {
    clMultiBit v(8, 0x12);
    v = WithUndefinedBit(8, 0x34, 3);
    EXPECT_TRUE(v[3].IsUndefined());
    // 0x34 is 0011 0100 in binary, so bit 2 is 1, while bit 3, a 0 there, arrives undefined.
    EXPECT_EQ(v[2].Value(), 1);

    v.Reset(B(0), 0x56);
    EXPECT_TRUE(v[3].IsUndefined()) << "reset bit 0 changes nothing";
    v.Reset(B(1), 0x56);
    EXPECT_EQ(v.Value(), 0x56);
    v.Reset(B(U), 0x56);
    EXPECT_STREQ(v.Text(), "UU");

    v = 0xFF;
    EXPECT_FALSE(v.IsUndefined());
    v.SetUndefined();
    EXPECT_TRUE(v.IsUndefined());
    // m_pBits is read directly because the index operator asserts index < m_nBits and would reject
    // 8.
    EXPECT_TRUE(v.m_pBits[8].IsUndefined()) << "bits above the width are never assigned";
}

// 0x7FFFFFFF sets bits 0 to 30. Standard output has to stay empty because the message about a too
// wide value goes there; Value returns the low 16 bits, hence 0xFFFF.
TEST(MultiBit, FullWidthTakesAnyNonNegativeIntegerSilently) {
    clMultiBit v(32);
    testing::internal::CaptureStdout();
    v = 0x7FFFFFFF;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(v.Value(), 0xFFFF);
    EXPECT_EQ(v[30].Value(), 1);
    EXPECT_EQ(v[31].Value(), 0);
}

// 16 is the smallest value that needs five bits. EXPECT_DEATH matches the standard error of the
// child process, and the dup2 call runs in that child, so the test's own output is not redirected.
TEST(MultiBitDeathTest, ValueTooWideIsReportedOnStandardOutputBeforeTheCheck) {
    // Standard output joins standard error so the order of message and assertion shows.
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            clMultiBit v(4);
            v = 16;
        },
        "16 but 4 bits\n" + AssertPattern("newVal == 0"));
}

TEST(BusDevices, SliceAndJoin) {
    const clMultiBit port(16, 0x00A0);
    clBusSlice slice(4);
    slice.Connect(port, 4, 7);
    slice.Update();
    EXPECT_EQ(slice.m_output.Value(), 0xA);

    const clMultiBit bottom(16, 0x000C), top(16, 0x0005);
    clBusJoin join(8);
    // The bottom range fills the output from bit 0 and the top range follows above it: 0xC in bits
    // 0 to 3 and 5 in bits 4 to 7 give 0x5C.
    join.Connect(bottom, 0, 3, top, 0, 3);
    join.Update();
    EXPECT_EQ(join.m_output.Value(), 0x5C);

    // Ranges that do not start at bit 0, and of different widths.
    const clMultiBit wide(16, 0xABCD);
    clBusJoin uneven(12);
    // Bits 12 to 15 of 0xABCD are A and bits 0 to 7 are CD; 4 + 8 bits fill the 12-bit output
    // exactly, as Connect requires.
    uneven.Connect(wide, 12, 15, wide, 0, 7);  // A below CD
    uneven.Update();
    EXPECT_STREQ(uneven.m_output.Text(), "CDA");
}

TEST(BusDevices, UndefinedBitsPassThrough) {
    const clMultiBit undriven(16);
    clBusSlice slice(8);
    slice.Connect(undriven, 8, 15);
    slice.Update();
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(slice.m_output[i].IsUndefined()) << i;

    const clMultiBit partly = WithUndefinedBit(8, 0x0F, 1);
    clBusSlice low(2);
    low.Connect(partly, 0, 1);
    low.Update();
    EXPECT_EQ(low.m_output[0].Value(), 1);
    // The state is copied bit by bit: the undefined bit 1 leaves its neighbour at 1.
    EXPECT_TRUE(low.m_output[1].IsUndefined());
}

TEST(BusDevices, UnconnectedDeviceLeavesItsOutputUndefined) {
    clBusSlice slice(4);
    slice.Update();
    clBusJoin join(4);
    join.Update();
    EXPECT_TRUE(slice.m_output.IsUndefined());
    EXPECT_TRUE(join.m_output.IsUndefined());
}

TEST(BitModelDeathTest, PreconditionsQuoteTheirCondition) {
    const clMultiBit port(16, 0);
    struct Row {
        // The text of the asserted expression, so rewording an assertion means changing its row
        // here too.
        const char* condition;
        std::function<void()> action;
    };
    // clang-format off
    const Row rows[] = {
        {"(initVal==0) || (initVal == 1)", [] { clBit bit(2); }},
        {"(rhs == 0) || (rhs == 1)", [] { clBit bit; bit = -1; }},
        {"initVal == 0", [] { clMultiBit v(4, 16); }},
        {"initVal == 0", [] { clMultiBit v(4, -1); }},
        {"m_nBits == rhs.m_nBits", [] { clMultiBit v(4); v = clMultiBit(5); }},
        {"index < m_nBits", [] { clMultiBit v(4); v[4] = 1; }},
        {"index >= 0", [] { clMultiBit v(4); v[-1] = 1; }},
        {"! m_pBits[loop].IsUndefined()", [] { WithUndefinedBit(8, 0, 7).Value(); }},
        {"resetValue == 0", [] { clMultiBit v(4); v.Reset(clBit(1), 0x10); }},
        {"low <= high", [&] { clBusSlice(1).Connect(port, 3, 2); }},
        {"low>=0", [&] { clBusSlice(2).Connect(port, -1, 0); }},
        {"high < rPort.Width()", [&] { clBusSlice(4).Connect(port, 13, 16); }},
        {"high - low + 1 == m_output.Width()", [&] { clBusSlice(4).Connect(port, 0, 4); }},
        {"bot_low <= bot_high", [&] { clBusJoin(8).Connect(port, 4, 3, port, 0, 3); }},
        {"bot_low>=0", [&] { clBusJoin(8).Connect(port, -1, 2, port, 0, 3); }},
        {"top_low <= top_high", [&] { clBusJoin(8).Connect(port, 0, 3, port, 4, 3); }},
        {"top_low>=0", [&] { clBusJoin(8).Connect(port, 0, 3, port, -1, 2); }},
        {"(bot_high - bot_low) + 1 + (top_high - top_low) + 1 == m_output.Width()",
         [&] { clBusJoin(8).Connect(port, 0, 3, port, 0, 4); }},
        // The join leaves its ranges to the ports, which check them when the device updates.
        {"index < m_nBits", [&] {
             // The widths 4 + 4 satisfy Connect, but 14 to 17 runs past bit 15 of the port, and
             // the index check stops that in Update.
             clBusJoin join(8);
             join.Connect(port, 12, 15, port, 14, 17);
             join.Update();
         }},
    };
    // clang-format on
    for (const Row& row : rows) EXPECT_DEATH(row.action(), AssertPattern(row.condition)) << row.condition;
}

}  // namespace
