#include "emu_simple_monadic.h"

#include "disassembler.h"
#include "emu_assert.h"

clSimpleReg::clSimpleReg(int byte1) : m_ra(byte1 & 3) {}

void clSimpleReg::Disassemble(char* buffer, int size) const {
    EMU_DisasmReg(buffer, size, FMT_REG, Mnemonic(), m_ra);
}

clDecodeSXT::clDecodeSXT(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_MOVER);
}

void clDecodeSXT::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra];
    const uint16_t r = (a & 0x0080) ? (a | 0xFF00) : (a & 0x00FF);
    regs[m_ra] = r;
    EMU_SetLogicFlags(regs[REG_PS], r);
}

clDecodeNEG::clDecodeNEG(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_SUB);
    EMU_ASSERT(((byte1 >> 2) & 3) == (byte1 & 3));
}

void clDecodeNEG::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra];
    const uint16_t r = static_cast<uint16_t>(0 - a);
    regs[m_ra] = r;
    EMU_SetNegFlags(regs[REG_PS], a, r);
}

clDecodeTEST::clDecodeTEST(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_AND);
    EMU_ASSERT(EMU_ExtractRA(byte1) == EMU_ExtractRB(byte1));
}

void clDecodeTEST::Emulate(clRegisterFile& regs, clMemAccess&) {
    EMU_SetLogicFlags(regs[REG_PS], regs[m_ra]);
}

clDecodeINV::clDecodeINV(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_OR);
    EMU_ASSERT(((byte1 >> 2) & 3) == (byte1 & 3));
}

void clDecodeINV::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_ra] ^= 0xFFFF;
    EMU_SetLogicFlags(regs[REG_PS], regs[m_ra]);
}

clDecodeCLR::clDecodeCLR(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_XOR);
    EMU_ASSERT(((byte1 >> 2) & 3) == (byte1 & 3));
}

void clDecodeCLR::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_ra] = 0;
    EMU_SetLogicFlags(regs[REG_PS], 0);
}

clDecodeABS::clDecodeABS(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT((byte1 >> 4) == OPCODE_GROUP_CMP);
}

void clDecodeABS::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra];
    uint16_t& ps = regs[REG_PS];
    if (a & 0x8000) {
        const uint16_t r = static_cast<uint16_t>(0 - a);
        regs[m_ra] = r;
        EMU_SetNegFlags(ps, a, r);
    } else {
        EMU_SetLogicFlags(ps, a);
        ps &= ~(PS_C | PS_X);
    }
}
