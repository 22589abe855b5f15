/*
 * Constructors and disassembly text of three one-byte instructions that store no decoded fields:
 * each constructor only asserts its opcode byte, and the operands are fixed as R0 and R1, or R0
 * alone for the negation.
 */
#include "model/emulator/emu_extended.h"

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_assert.h"

clDecodeADDX::clDecodeADDX(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_ADDX);
}

void clDecodeADDX::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegReg(buffer, size, FMT_REG_REG, Mnemonic(), REG_R0, REG_R1);
}

clDecodeSUBX::clDecodeSUBX(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_SUBX);
}

void clDecodeSUBX::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegReg(buffer, size, FMT_REG_REG, Mnemonic(), REG_R0, REG_R1);
}

clDecodeNEGX::clDecodeNEGX(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_NEGX);
}

void clDecodeNEGX::Disassemble(char* buffer, int size) const {
    EMU_DisasmReg(buffer, size, FMT_REG, Mnemonic(), REG_R0);
}
