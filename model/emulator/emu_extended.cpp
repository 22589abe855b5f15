#include "model/emulator/emu_extended.h"

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_assert.h"

namespace {
inline uint16_t ExtendBit(uint16_t ps) {
    return (ps & PS_X) ? 1 : 0;
}
}  // namespace

clDecodeADDX::clDecodeADDX(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_ADDX);
}

void clDecodeADDX::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegReg(buffer, size, FMT_REG_REG, Mnemonic(), REG_R0, REG_R1);
}

void clDecodeADDX::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[REG_R0], b = regs[REG_R1];
    const uint16_t r = static_cast<uint16_t>(a + b + ExtendBit(regs[REG_PS]));
    regs[REG_R0] = r;
    EMU_SetAddXFlags(regs[REG_PS], a, b, r);
}

clDecodeSUBX::clDecodeSUBX(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_SUBX);
}

void clDecodeSUBX::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegReg(buffer, size, FMT_REG_REG, Mnemonic(), REG_R0, REG_R1);
}

void clDecodeSUBX::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[REG_R0], b = regs[REG_R1];
    const uint16_t r = static_cast<uint16_t>(a - b - ExtendBit(regs[REG_PS]));
    regs[REG_R0] = r;
    EMU_SetSubXFlags(regs[REG_PS], a, b, r);
}

clDecodeNEGX::clDecodeNEGX(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_NEGX);
}

void clDecodeNEGX::Disassemble(char* buffer, int size) const {
    EMU_DisasmReg(buffer, size, FMT_REG, Mnemonic(), REG_R0);
}

void clDecodeNEGX::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[REG_R0];
    const uint16_t r = static_cast<uint16_t>(0 - a - ExtendBit(regs[REG_PS]));
    regs[REG_R0] = r;
    EMU_SetNegXFlags(regs[REG_PS], a, r);
}
