// Instruction texts from the format table, checked against hand-written expected strings.
#include <gtest/gtest.h>

#include <string>

#include "model/emulator/disassembler.h"

namespace {

// Gives each formatter call a local buffer and returns the text as a string, so an expectation
// fits on one line. The lambdas passed in choose the formatter, the format and the operands. The
// tests cover operand order, number formats and cut-off at the end of the buffer.
std::string Text(void (*fill)(char*, int)) {
    char buffer[100];
    fill(buffer, sizeof buffer);
    return buffer;
}

TEST(DisassemblyFormats, FillEveryOperandList) {
    // The mnemonic is padded to eight columns even when no operand follows, hence the trailing
    // spaces.
    EXPECT_EQ(Text([](char* b, int n) { EMU_Disasm(b, n, FMT_NONE, "RET"); }), "RET     ");
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmRegReg(b, n, FMT_REG_REG, "XOR", 0, 1); }),
              "XOR     R0, R1");
    // Store formats take the value first: 4 is the stack offset and 2 the register.
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmValueReg(b, n, FMT_STORE_STACK, "ST.B", 4, 2); }),
              "ST.B    (SP,4), R2");
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmRegValue(b, n, FMT_REG_IMM_WORD, "LD.W", 0, 0x1234); }),
              "LD.W    R0, #0x1234");
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmRegValue(b, n, FMT_REG_IMM_BYTE, "AND", 6, 0xFE); }),
              "AND     PS, #0xFE");
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmRegSigned(b, n, FMT_REG_IMM_INT, "ADDQ", 3, -1); }),
              "ADDQ    R3, #-1");
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmValue(b, n, FMT_ADDRESS, "JMP", 0x0200); }),
              "JMP     0x0200");
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmReg(b, n, FMT_REG_INDIRECT, "JSR", 0); }), "JSR     (R0)");
}

TEST(DisassemblyFormats, ValuesPrintAsUnsigned16BitAndKeepTheirWidthAsMinimum) {
    // -4 becomes 0xFFFC as 16 bits; the two digits of the byte format are a minimum, not a limit.
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmRegValue(b, n, FMT_REG_IMM_BYTE, "ADD", 4, -4); }),
              "ADD     SP, #0xFFFC");
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmRegValue(b, n, FMT_REG_IMM_BYTE, "LD.B", 0, 7); }),
              "LD.B    R0, #0x07");
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmRegValue(b, n, FMT_LOAD_STACK, "LD.W", 0, 255); }),
              "LD.W    R0, (SP,255)");
    // The signed format keeps the minus sign where the hexadecimal ones would show 16 bits.
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmRegSigned(b, n, FMT_REG_IMM_INT, "LSL", 1, -16); }),
              "LSL     R1, #-16");
}

TEST(DisassemblyFormats, LongMnemonicPushesOperandsRightAndSmallBufferTruncates) {
    EXPECT_EQ(Text([](char* b, int n) { EMU_DisasmRegReg(b, n, FMT_REG_REG, "ROXR.WT", 0, 3); }),
              "ROXR.WT R0, R3");
    // Six bytes hold five characters and the terminating zero, so the padding after XOR is cut to
    // two spaces.
    char small[6];
    EMU_DisasmRegReg(small, sizeof small, FMT_REG_REG, "XOR", 0, 1);
    EXPECT_STREQ(small, "XOR  ");
}

}  // namespace
