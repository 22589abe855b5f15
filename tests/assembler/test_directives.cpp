// Labels, expressions, directives, listing lines and the Intel HEX text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/assembler/assembler.h"
#include "tools/assembler/intel_hex_writer.h"

namespace {

std::vector<uint8_t> Bytes(const clAsmResult& result) {
    std::vector<uint8_t> bytes;
    for (const clAsmChunk& chunk : result.m_chunks)
        bytes.insert(bytes.end(), chunk.m_bytes.begin(), chunk.m_bytes.end());
    return bytes;
}

TEST(AssemblerDirectives, LabelsEquatesAndDataGiveTheirBytesInPlace) {
    const clAsmResult result = AssembleSource(
        "        .equ  lamps, 0xA000       ; forward use below is fine\n"
        "        .org  0x0100\n"
        "start:  LD.W  R2, #lamps + 2\n"
        "loop:   ADDQ  R0, #-1\n"
        "        BNE   loop\n"
        "        JMP   start\n"
        "table:  .word start, -2, table\n"
        "        .byte 1, -1, 0xFF, \"A\"\n"
        "text:   .ascii \"a\\n\\x7F\\\"\"\n"
        "end:\n");
    ASSERT_TRUE(result.Ok()) << result.m_errors[0].m_message;
    ASSERT_EQ(result.m_chunks.size(), 1u);
    EXPECT_EQ(result.m_chunks[0].m_address, 0x0100);
    const std::vector<uint8_t> expected = {
        0xD2, 0x02, 0xA0,                    // LD.W R2, #0xA002
        0x5C,                                // ADDQ R0, #-1
        0xE6, 0xFD,                          // BNE 0x0103
        0xF3, 0x00, 0x01,                    // JMP 0x0100
        0x00, 0x01, 0xFE, 0xFF, 0x09, 0x01,  // .word
        0x01, 0xFF, 0xFF, 0x41,              // .byte
        0x61, 0x0A, 0x7F, 0x22,              // .ascii
    };
    EXPECT_EQ(Bytes(result), expected);
    EXPECT_EQ(result.m_symbols.at("loop"), 0x0103);
    EXPECT_EQ(result.m_symbols.at("lamps"), 0xA000);
    EXPECT_EQ(result.m_symbols.at("end"), 0x0117);
}

// A label on an .org line names the new address; a byte-order mark before the first line is skipped.
TEST(AssemblerDirectives, LabelOnAnOrgLineAndAByteOrderMark) {
    const clAsmResult result = AssembleSource("\xEF\xBB\xBFNOP\nvectors: .org 0x10\n JMP vectors\n");
    ASSERT_TRUE(result.Ok()) << result.m_errors[0].m_message;
    EXPECT_EQ(result.m_symbols.at("vectors"), 0x10);
    ASSERT_EQ(result.m_chunks.size(), 2u);
    EXPECT_EQ(result.m_chunks[1].m_bytes, (std::vector<uint8_t>{0xF3, 0x10, 0x00}));
}

TEST(AssemblerDirectives, LabelsAreCaseSensitiveAndMnemonicsAreNot) {
    const clAsmResult result = AssembleSource("Loop: nop\nloop: NOP\n jmp Loop\n JMP loop\n");
    ASSERT_TRUE(result.Ok()) << result.m_errors[0].m_message;
    EXPECT_EQ(Bytes(result), (std::vector<uint8_t>{0xFF, 0xFF, 0xF3, 0x00, 0x00, 0xF3, 0x01, 0x00}));
}

// Lines of a program listing place their instruction at the listed address; the listed bytes are
// not trusted, the text is assembled.
TEST(AssemblerDirectives, ListingLinesAssembleAtTheirAddress) {
    const clAsmResult result = AssembleSource(
        " 0200 : D0 34 12 | LD.W    R0, #0x1234\n"
        " 0203 : E6 FE    | BNE     0x0203\n"
        " 0300 : FF       | NOP\n");
    ASSERT_TRUE(result.Ok()) << result.m_errors[0].m_message;
    ASSERT_EQ(result.m_chunks.size(), 2u);
    EXPECT_EQ(result.m_chunks[0].m_address, 0x0200);
    EXPECT_EQ(result.m_chunks[0].m_bytes, (std::vector<uint8_t>{0xD0, 0x34, 0x12, 0xE6, 0xFE}));
    EXPECT_EQ(result.m_chunks[1].m_address, 0x0300);

    const clAsmResult bad = AssembleSource(" 0200 : D0 34 12 | LD.W    R9, #0x1234\n");
    ASSERT_EQ(bad.m_errors.size(), 1u);
    EXPECT_EQ(bad.m_errors[0].m_column, 28);  // R9, after the 19-character prefix and the mnemonic
}

TEST(IntelHexWriter, RecordsOfAtMostSixteenBytesInAddressOrderAndTheEndRecord) {
    std::vector<uint8_t> run(20);
    for (int i = 0; i < 20; ++i) run[i] = static_cast<uint8_t>(i);
    const std::string hex = WriteIntelHex({{0x0100, run}, {0xFFFF, {0xAB}}});
    EXPECT_EQ(hex,
              ":10010000000102030405060708090A0B0C0D0E0F77\n"
              ":0401100010111213A5\n"
              ":01FFFF00AB56\n"
              ":00000001FF\n");
    EXPECT_EQ(WriteIntelHex({}), ":00000001FF\n");
    // A memory image is one run: the same records.
    EXPECT_EQ(WriteIntelHex(0x0100, run),
              ":10010000000102030405060708090A0B0C0D0E0F77\n"
              ":0401100010111213A5\n"
              ":00000001FF\n");
}

}  // namespace
