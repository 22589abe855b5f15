#include "emu_simple_dyadic.h"

#include "disassembler.h"
#include "emu_assert.h"

clSimpleRegReg::clSimpleRegReg(int byte1) : m_ra(byte1 & 3), m_rb((byte1 >> 2) & 3) {}

void clSimpleRegReg::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegReg(buffer, size, FMT_REG_REG, Mnemonic(), m_ra, m_rb);
}

clDecodeMOVER::clDecodeMOVER(int byte1) : clSimpleRegReg(byte1), m_cycles(1) {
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

void clDecodeMOVER::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t b = regs[m_rb];
    regs[m_ra] = b;
    // A move to or from SP leaves the flags alone.
    if (m_ra != REG_SP && m_rb != REG_SP) EMU_SetLogicFlags(regs[REG_PS], b);
}

clDecodeAND::clDecodeAND(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_AND);
}

void clDecodeAND::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_ra] &= regs[m_rb];
    EMU_SetLogicFlags(regs[REG_PS], regs[m_ra]);
}

clDecodeXOR::clDecodeXOR(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_XOR);
}

void clDecodeXOR::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_ra] ^= regs[m_rb];
    EMU_SetLogicFlags(regs[REG_PS], regs[m_ra]);
}

clDecodeOR::clDecodeOR(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_OR);
}

void clDecodeOR::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_ra] |= regs[m_rb];
    EMU_SetLogicFlags(regs[REG_PS], regs[m_ra]);
}

clDecodeADD::clDecodeADD(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_ADD);
}

void clDecodeADD::Emulate(clRegisterFile& regs, clMemAccess&) {
    // Both read before the write: ADD R1, R1 doubles R1.
    const uint16_t a = regs[m_ra], b = regs[m_rb];
    const uint16_t r = static_cast<uint16_t>(a + b);
    regs[m_ra] = r;
    EMU_SetAddFlags(regs[REG_PS], a, b, r);
}

clDecodeSUB::clDecodeSUB(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_SUB);
}

void clDecodeSUB::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra], b = regs[m_rb];
    const uint16_t r = static_cast<uint16_t>(a - b);
    regs[m_ra] = r;
    EMU_SetSubFlags(regs[REG_PS], a, b, r);
}

clDecodeCMP::clDecodeCMP(int byte1) : clSimpleRegReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_CMP);
}

void clDecodeCMP::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra], b = regs[m_rb];
    uint16_t& ps = regs[REG_PS];
    const uint16_t x = ps & PS_X;
    EMU_SetSubFlags(ps, a, b, static_cast<uint16_t>(a - b));
    ps = static_cast<uint16_t>((ps & ~PS_X) | x);
}

clDecodeANDI_PS::clDecodeANDI_PS(int byte1, int byte2) : m_imm(byte2 & 0xFF) {
    EMU_ASSERT(byte1 == OPCODE_ANDI_PS);
}

void clDecodeANDI_PS::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegValue(buffer, size, FMT_REG_IMM_BYTE, Mnemonic(), REG_PS, m_imm);
}

void clDecodeANDI_PS::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[REG_PS] &= m_imm;
}

clDecodeORI_PS::clDecodeORI_PS(int byte1, int byte2) : m_imm(byte2 & 0xFF) {
    EMU_ASSERT(byte1 == OPCODE_ORI_PS);
}

void clDecodeORI_PS::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegValue(buffer, size, FMT_REG_IMM_BYTE, Mnemonic(), REG_PS, m_imm);
}

void clDecodeORI_PS::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[REG_PS] |= m_imm;
}

clDecodeADDI_SP::clDecodeADDI_SP(int byte1, int byte2) : m_imm(static_cast<int8_t>(byte2 & 0xFF)) {
    EMU_ASSERT(byte1 == OPCODE_ADDI_SP);
}

// A negative immediate shows as its 16-bit two's complement (#0xFFFC).
void clDecodeADDI_SP::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegValue(buffer, size, FMT_REG_IMM_BYTE, Mnemonic(), REG_SP, m_imm);
}

void clDecodeADDI_SP::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[REG_SP] = static_cast<uint16_t>(regs[REG_SP] + m_imm);
}

namespace {
// Quick-add amount by bits 3-2 of the opcode.
constexpr int16_t kQuickAmounts[4] = {2, 1, -2, -1};
}  // namespace

clDecodeADDQ::clDecodeADDQ(int byte1) : m_imm(kQuickAmounts[(byte1 >> 2) & 3]), m_ra(EMU_ExtractRA(byte1)) {
    EMU_ASSERT(((byte1 >> 4) & 0xF) == OPCODE_GROUP_ADDQ);
}

void clDecodeADDQ::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegSigned(buffer, size, FMT_REG_IMM_INT, Mnemonic(), m_ra, m_imm);
}

// -1 and -2 are added as 0xFFFF and 0xFFFE, so C reports "no borrow" for them.
void clDecodeADDQ::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra], b = static_cast<uint16_t>(m_imm);
    const uint16_t r = static_cast<uint16_t>(a + b);
    regs[m_ra] = r;
    EMU_SetAddFlags(regs[REG_PS], a, b, r);
}
