/*
 * Decodes the second byte of a shift or rotate into operation, distance source and weight flag,
 * and builds the mnemonic from them; Emulate in the header works from these fields alone.
 */
#include "model/emulator/emu_shift.h"

#include <cstring>

#include "model/emulator/disassembler.h"

namespace {

using Operation = clDecodeShifter::Operation;

struct ShiftKind {
    Operation operation;
    const char* left;
    const char* right;
};

// Indexed by bits 7-6 of the second byte.
const ShiftKind kShiftKinds[4] = {
    {Operation::Logical, "LSL", "LSR"},
    {Operation::Arithmetic, "ASL", "ASR"},
    {Operation::Rotate, "ROL", "ROR"},
    {Operation::RotateThroughX, "ROXL", "ROXR"},
};

}  // namespace

// Bits 4 and 3 mean negate and weight only when bit 5 selects a count register; otherwise they
// belong to the immediate. Thus 0x1D gives 0x1D | 0xFFF0 = 0xFFFD, a distance of -3.
clDecodeShifter::clDecodeShifter(int byte1, int byte2)
    : m_reg(EMU_ExtractRA(byte1)),
      m_countInRegister((byte2 & 0x20) != 0),
      m_negateCount((byte2 & 0x30) == 0x30),
      m_countReg(byte2 & 3),
      m_weight((byte2 & 0x28) == 0x28),
      m_immediateCount(static_cast<int16_t>((byte2 & 0x10) ? ((byte2 & 0x1F) | 0xFFF0) : (byte2 & 0x1F))) {
    const ShiftKind& kind = kShiftKinds[(byte2 >> 6) & 3];
    m_operation = kind.operation;
    // An immediate distance keeps the left-hand text even when it is negative.
    const char* base = (m_countInRegister && m_negateCount) ? kind.right : kind.left;
    // The longest text, such as "ROXR.WT", needs 8 of the 10 chars with its terminator.
    std::strcpy(m_mnemonic, base);
    if (m_weight) std::strcat(m_mnemonic, ".WT");
}

void clDecodeShifter::Disassemble(char* buffer, int size) const {
    if (m_countInRegister)
        EMU_DisasmRegReg(buffer, size, FMT_REG_REG, m_mnemonic, m_reg, m_countReg);
    else
        EMU_DisasmRegSigned(buffer, size, FMT_REG_IMM_INT, m_mnemonic, m_reg, m_immediateCount);
}
