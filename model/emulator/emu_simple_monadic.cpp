/*
 * Builds each one-register instruction from its opcode byte and prints them all through one shared
 * formatter; the asserts check that the byte suits the class, which the caller has already chosen.
 */
#include "model/emulator/emu_simple_monadic.h"

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_assert.h"

clSimpleReg::clSimpleReg(int byte1) : m_ra(byte1 & 3) {}

void clSimpleReg::Disassemble(char* buffer, int size) const {
    EMU_DisasmReg(buffer, size, FMT_REG, Mnemonic(), m_ra);
}

clDecodeSXT::clDecodeSXT(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_MOVER);
}

clDecodeNEG::clDecodeNEG(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_SUB);
    // Equal fields set NEG apart from SUB: low nibble 0x5 holds 1 and 1, so R1, while 0x6 holds 2
    // and 1.
    EMU_ASSERT(((byte1 >> 2) & 3) == (byte1 & 3));
}

clDecodeTEST::clDecodeTEST(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_AND);
    EMU_ASSERT(EMU_ExtractRA(byte1) == EMU_ExtractRB(byte1));
}

clDecodeINV::clDecodeINV(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_OR);
    EMU_ASSERT(((byte1 >> 2) & 3) == (byte1 & 3));
}

clDecodeCLR::clDecodeCLR(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT(((byte1 & 0xF0) >> 4) == OPCODE_GROUP_XOR);
    EMU_ASSERT(((byte1 >> 2) & 3) == (byte1 & 3));
}

clDecodeABS::clDecodeABS(int byte1) : clSimpleReg(byte1) {
    EMU_ASSERT((byte1 >> 4) == OPCODE_GROUP_CMP);
}
