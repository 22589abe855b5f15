// The disassembly text of every instruction assembles back to an instruction with the same text.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/emulator/disassembler.h"
#include "tests/support/decoded_text.h"
#include "tools/assembler/assembler.h"

namespace {

std::string TextAt(const std::vector<uint8_t>& memory, uint16_t address, int* length = nullptr) {
    std::unique_ptr<clDecode> decoded(DecodeInstruction(memory.data(), address));
    if (length) *length = decoded->NumBytes();
    return Text(*decoded);
}

// Assembles text at address and returns the text of what it assembled to, or the first error.
std::string Reassemble(const std::string& text, uint16_t address, int expectedLength) {
    char org[32];
    std::snprintf(org, sizeof org, ".org 0x%04X\n", address);
    const clAsmResult result = AssembleSource(org + text + "\n");
    if (!result.Ok()) return "error: " + result.m_errors[0].m_message;
    if (result.m_chunks.size() != 1 || result.m_chunks[0].m_address != address ||
        static_cast<int>(result.m_chunks[0].m_bytes.size()) != expectedLength)
        return "wrong length or place";
    std::vector<uint8_t> memory(0x10000, 0);
    for (size_t i = 0; i < result.m_chunks[0].m_bytes.size(); ++i)
        memory[static_cast<uint16_t>(address + i)] = result.m_chunks[0].m_bytes[i];
    return TextAt(memory, address);
}

// Every opcode byte with every second byte and a few third bytes, at addresses where branch targets
// wrap both ways; each distinct text is assembled once per address.
TEST(RoundTrip, EveryOpcodeWithVariedOperandBytesReassemblesToTheSameText) {
    std::vector<uint8_t> memory(0x10000, 0);
    int checked = 0;
    for (const uint16_t address : {uint16_t{0x0000}, uint16_t{0x0200}, uint16_t{0x7FFD}, uint16_t{0xFFF0}}) {
        std::set<std::string> seen;
        for (int byte1 = 0; byte1 < 256; ++byte1) {
            for (int byte2 = 0; byte2 < 256; ++byte2) {
                for (const int byte3 : {byte2 ^ 0xA5, 0x00, 0xFF}) {
                    memory[address] = static_cast<uint8_t>(byte1);
                    memory[static_cast<uint16_t>(address + 1)] = static_cast<uint8_t>(byte2);
                    memory[static_cast<uint16_t>(address + 2)] = static_cast<uint8_t>(byte3);
                    int length = 0;
                    const std::string text = TextAt(memory, address, &length);
                    if (!seen.insert(text).second) continue;
                    ASSERT_EQ(Reassemble(text, address, length), text)
                        << "bytes " << std::hex << byte1 << " " << byte2 << " " << byte3 << " at " << address;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 4 * 256);
}

// The assembler reads the same text however it is spaced and in any case.
TEST(RoundTrip, CaseAndBlanksDoNotMatter) {
    const struct {
        const char* written;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"ld.w r0,(sp,255)", {0xA0, 0xFF}},
        {"  St.B\t( SP , 4 ) ,r2", {0xAE, 0x04}},
        {"LD.W    R1, (R3++)", {0x93}},
        {"add sp,#-4", {0xF6, 0xFC}},
        {"ADD     SP, #0xFFFC", {0xF6, 0xFC}},
        {"ADD SP, #0x7F", {0xF6, 0x7F}},
        {"nop_x", {0xC5}},
        {"roxr.wt R0, R3", {0xDB - 3, 0xFB}},
        {"LSL R1, #-4", {0xD9, 0x1C}},
        {"move sp, r0", {0xF1}},
        {"TRAP", {0xCD}},
        {"ld.b r3, #-1", {0xD7, 0xFF}},
        {"jsr (r0)", {0xCE}},
    };
    for (const auto& c : cases) {
        const clAsmResult result = AssembleSource(c.written);
        ASSERT_TRUE(result.Ok()) << c.written << ": " << result.m_errors[0].m_message;
        ASSERT_EQ(result.m_chunks.size(), 1u) << c.written;
        EXPECT_EQ(result.m_chunks[0].m_bytes, c.bytes) << c.written;
    }
}

}  // namespace
