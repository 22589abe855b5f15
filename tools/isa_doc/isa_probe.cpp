// Probing an encoding: decode it, disassemble it, and execute it on many machine states.
#include "tools/isa_doc/isa_probe.h"

#include <memory>
#include <vector>

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_mem_access.h"

namespace {

constexpr uint16_t kAddress = 0x1000;

// Register values that reach every flag outcome: zero, signs, carries and overflows.
constexpr uint16_t kValues[] = {0x0000, 0x0001, 0x0002, 0x007F, 0x0080, 0x00FF, 0x7FFF, 0x8000,
                                0x8001, 0xFFFF, 0xFFFE, 0x1234, 0x0100, 0x0010, 0x0013};
constexpr int kValueCount = sizeof kValues / sizeof kValues[0];
// PS values: all clear, all set, X and Z (for the extended forms), D and U, and N and V apart (for
// the signed branches).
constexpr uint16_t kFlagValues[] = {0x00, 0xFF, 0x14, 0xC0, 0x02, 0x28, 0x05};
// Operand bytes for the bytes that follow the opcode.
constexpr uint8_t kOperandBytes[] = {0x00, 0x34, 0x80, 0xFF, 0x01};

// Pairs of equal bytes, so that words read anywhere include zero, negative and positive values.
std::vector<uint8_t> PatternMemory() {
    constexpr uint8_t kBytes[] = {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00};
    std::vector<uint8_t> memory(0x10000);
    for (size_t a = 0; a < memory.size(); ++a) memory[a] = kBytes[(a / 2 + a / 64) % 6];
    return memory;
}

std::string Text(std::vector<uint8_t>& memory, int byte1, int byte2, int byte3) {
    memory[kAddress] = static_cast<uint8_t>(byte1);
    memory[kAddress + 1] = static_cast<uint8_t>(byte2);
    memory[kAddress + 2] = static_cast<uint8_t>(byte3);
    std::unique_ptr<clDecode> decoded(DecodeInstruction(memory.data(), kAddress));
    char text[100];
    decoded->Disassemble(text, sizeof text);
    return text;
}

}  // namespace

clEncodingFacts ProbeEncoding(int byte1, int byte2) {
    static std::vector<uint8_t> memory = PatternMemory();
    clEncodingFacts facts;
    facts.m_text = Text(memory, byte1, byte2 < 0 ? 0x34 : byte2, byte2 < 0 ? 0x12 : 0x34);
    facts.m_otherText = Text(memory, byte1, byte2 < 0 ? 0xDB : byte2, byte2 < 0 ? 0x7E : 0xDB);

    bool changed[8] = {};
    bool sawClear[8] = {};
    bool sawSet[8] = {};
    clMemAccess bus(memory.data());  // writes stay out of memory: every sample sees the same bytes
    int sample = 0;
    for (int i = 0; i < kValueCount; ++i) {
        for (int j = 0; j < kValueCount; ++j) {
            for (const uint16_t ps : kFlagValues) {
                ++sample;
                memory[kAddress] = static_cast<uint8_t>(byte1);
                memory[kAddress + 1] = byte2 < 0 ? kOperandBytes[sample % 5] : static_cast<uint8_t>(byte2);
                memory[kAddress + 2] = kOperandBytes[(sample / 5) % 5];
                std::unique_ptr<clDecode> decoded(DecodeInstruction(memory.data(), kAddress));
                clRegisterFile regs;
                regs[REG_R0] = kValues[i];
                regs[REG_R1] = kValues[j];
                regs[REG_R2] = kValues[(i + j) % kValueCount];
                regs[REG_R3] = kValues[(3 * i + j) % kValueCount];
                regs[REG_SP] = static_cast<uint16_t>(0x4000 + sample % 97);
                regs[REG_PC] = kAddress;
                regs[REG_PS] = ps;
                bus.ClearLog();
                decoded->Execute(regs, bus);
                facts.m_bytes = decoded->NumBytes();
                facts.m_cycles.insert(decoded->NumCycles());
                for (int f = 0; f < 8; ++f) {
                    const bool after = (regs[REG_PS] >> f) & 1;
                    changed[f] = changed[f] || after != static_cast<bool>((ps >> f) & 1);
                    (after ? sawSet : sawClear)[f] = true;
                }
            }
        }
    }
    for (int f = 0; f < 8; ++f)
        facts.m_flags[f] = !changed[f] ? '-' : !sawSet[f] ? '0' : !sawClear[f] ? '1' : '*';
    return facts;
}

clFlagEffect CombineFlagEffects(clFlagEffect a, clFlagEffect b) {
    return a == b ? a : '*';
}
