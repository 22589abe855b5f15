// Decode -> text -> assemble: the text of any instruction at any address assembles back to an
// instruction of the same length whose text is the same.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "model/emulator/disassembler.h"
#include "tools/assembler/assembler.h"

namespace {

std::string TextAt(const std::vector<uint8_t>& memory, uint16_t address, int& length) {
    std::unique_ptr<clDecode> decoded(DecodeInstruction(memory.data(), address));
    char text[100];
    decoded->Disassemble(text, sizeof text);
    length = decoded->NumBytes();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes of address, then up to three bytes of instruction.
    if (size < 3 || size > 5) return 0;
    const uint16_t address = static_cast<uint16_t>(data[0] | data[1] << 8);
    std::vector<uint8_t> memory(0x10000, 0);
    for (size_t i = 2; i < size; ++i) memory[static_cast<uint16_t>(address + i - 2)] = data[i];
    int length = 0;
    const std::string text = TextAt(memory, address, length);
    // An instruction that runs past 0xFFFF wraps in memory, but a program cannot.
    if (address + length > 0x10000) return 0;

    char org[32];
    std::snprintf(org, sizeof org, ".org 0x%04X\n", address);
    const clAsmResult result = AssembleSource(org + text + "\n");
    FUZZ_CHECK(result.Ok(), text + ": " + result.m_errors[0].m_message);
    FUZZ_CHECK(result.m_chunks.size() == 1 && result.m_chunks[0].m_address == address,
               text + ": another place");
    const std::vector<uint8_t>& bytes = result.m_chunks[0].m_bytes;
    FUZZ_CHECK(static_cast<int>(bytes.size()) == length, text + ": another length");
    std::vector<uint8_t> again(0x10000, 0);
    std::copy(bytes.begin(), bytes.end(), again.begin() + address);
    int lengthAgain = 0;
    FUZZ_CHECK(TextAt(again, address, lengthAgain) == text, text + ": another text");
    return 0;
}
