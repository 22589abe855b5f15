/*
 * Splits a bit instruction's two bytes into fields at construction, which Disassemble then turns
 * into text with either a register or an immediate bit number.
 */
#include "model/emulator/emu_bit.h"

#include "model/emulator/disassembler.h"

namespace {

// Indexed by bits 7-6 of the second byte.
const char* const kBitMnemonics[4] = {"BTST", "BCHG", "BCLR", "BSET"};

}  // namespace

// A second byte of 0xE5 gives BSET with the bit number in R1; 0x47 gives BCHG with immediate bit
// 7. kBitMnemonics and Operation share one index, so their orders must match.
clDecodeBit::clDecodeBit(int byte1, int byte2)
    : m_mnemonic(kBitMnemonics[(byte2 >> 6) & 3]),
      m_reg(EMU_ExtractRA(byte1)),
      m_bitInRegister((byte2 & 0x20) != 0),
      m_bitReg(byte2 & 3),
      m_immediateBit(static_cast<uint16_t>(byte2 & 0x0F)),
      m_operation(static_cast<Operation>((byte2 >> 6) & 3)) {}

void clDecodeBit::Disassemble(char* buffer, int size) const {
    if (m_bitInRegister)
        EMU_DisasmRegReg(buffer, size, FMT_REG_REG, m_mnemonic, m_reg, m_bitReg);
    else
        EMU_DisasmRegValue(buffer, size, FMT_REG_IMM_INT, m_mnemonic, m_reg, m_immediateBit);
}
