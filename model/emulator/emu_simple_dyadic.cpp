/*
 * Splits opcode bytes into operand fields and renders those fields as text. The base constructor
 * takes both register numbers from the low nibble, then each derived constructor asserts that the
 * high nibble belongs to it, so the caller must already have picked the class. Emulate and
 * Disassemble work from the stored fields and do not look at the opcode again.
 */
#include "model/emulator/emu_simple_dyadic.h"

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_assert.h"

// Both results lie in 0 to 3: a low nibble of 0x6 (binary 0110) gives destination R2 and source
// R1.
clSimpleRegReg::clSimpleRegReg(int byte1) : m_ra(byte1 & 3), m_rb((byte1 >> 2) & 3) {}

void clSimpleRegReg::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegReg(buffer, size, FMT_REG_REG, Mnemonic(), m_ra, m_rb);
}

clDecodeMOVER::clDecodeMOVER(int byte1) : clSimpleRegReg(byte1), m_cycles(1) {
    // A two-bit field cannot name SP, so these two opcodes replace what the base constructor
    // decoded; 0xF1 would otherwise read as R1, R0.
    if (byte1 == 0xF0) {
        m_ra = REG_R0;
        m_rb = REG_SP;
        m_cycles = 2;
    } else if (byte1 == 0xF1) {
        m_ra = REG_SP;
        m_rb = REG_R0;
        m_cycles = 2;
    }
}

clDecodeAND::clDecodeAND(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_AND);
}

clDecodeXOR::clDecodeXOR(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_XOR);
}

clDecodeOR::clDecodeOR(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_OR);
}

clDecodeADD::clDecodeADD(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_ADD);
}

clDecodeSUB::clDecodeSUB(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_SUB);
}

clDecodeCMP::clDecodeCMP(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_CMP);
}

// The immediate is zero-extended to 0 to 255, so the AND also clears bits 15-8 of PS.
clDecodeANDI_PS::clDecodeANDI_PS(int byte1, int byte2) : m_imm(byte2 & 0xFF) {
    EMU_ASSERT(byte1 == OPCODE_ANDI_PS);
}

void clDecodeANDI_PS::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegValue(buffer, size, FMT_REG_IMM_BYTE, Mnemonic(), REG_PS, m_imm);
}

clDecodeORI_PS::clDecodeORI_PS(int byte1, int byte2) : m_imm(byte2 & 0xFF) {
    EMU_ASSERT(byte1 == OPCODE_ORI_PS);
}

void clDecodeORI_PS::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegValue(buffer, size, FMT_REG_IMM_BYTE, Mnemonic(), REG_PS, m_imm);
}

// The cast sign-extends: 0xFC becomes -4, which takes SP from 0x1000 to 0x0FFC.
clDecodeADDI_SP::clDecodeADDI_SP(int byte1, int byte2) : m_imm(static_cast<int8_t>(byte2 & 0xFF)) {
    EMU_ASSERT(byte1 == OPCODE_ADDI_SP);
}

// A negative immediate shows as its 16-bit two's complement (#0xFFFC).
void clDecodeADDI_SP::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegValue(buffer, size, FMT_REG_IMM_BYTE, Mnemonic(), REG_SP, m_imm);
}

// Here bits 3-2 are a table index, not a source register: binary 10 selects -2.
clDecodeADDQ::clDecodeADDQ(int byte1) : m_imm(kQuickAmounts[(byte1 >> 2) & 3]), m_ra(EMU_ExtractRA(byte1)) {
    EMU_ASSERT(((byte1 >> 4) & 0xF) == OPCODE_GROUP_ADDQ);
}

void clDecodeADDQ::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegSigned(buffer, size, FMT_REG_IMM_INT, Mnemonic(), m_ra, m_imm);
}
