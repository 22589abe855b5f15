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

inline void Put(uint16_t& ps, uint16_t mask, bool on) {
    ps = on ? (ps | mask) : (ps & ~mask);
}

}  // namespace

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
    std::strcpy(m_mnemonic, base);
    if (m_weight) std::strcat(m_mnemonic, ".WT");
}

void clDecodeShifter::Disassemble(char* buffer, int size) const {
    if (m_countInRegister)
        EMU_DisasmRegReg(buffer, size, FMT_REG_REG, m_mnemonic, m_reg, m_countReg);
    else
        EMU_DisasmRegSigned(buffer, size, FMT_REG_IMM_INT, m_mnemonic, m_reg, m_immediateCount);
}

void clDecodeShifter::Emulate(clRegisterFile& regs, clMemAccess&) {
    // The distance as a 16-bit word; a register distance is a signed five-bit number.
    uint16_t raw = m_countInRegister ? (regs[m_countReg] & 0x1F) : static_cast<uint16_t>(m_immediateCount);
    if (raw & 0x10) raw |= 0xFFF0;
    if (m_negateCount) raw = static_cast<uint16_t>(-raw);
    // NOTE: +16 (only from negating -16) has bit 4 set too, so it means right by 16.
    const bool right = (raw & 0x10) != 0;
    const int distance = right ? (-raw & 0x1F) : raw;
    m_cycles = distance + 4;

    uint16_t& ps = regs[REG_PS];
    uint16_t value = regs[m_reg];
    const uint16_t initialSign = value & 0x8000;
    bool carry = (ps & PS_X) != 0;  // rotate through X: the bit that enters next
    bool out = false;
    bool signChanged = false;
    int weight = 0;
    for (int step = 0; step < distance; ++step) {
        weight += value & 1;
        out = right ? (value & 1) != 0 : (value & 0x8000) != 0;
        bool in = false;
        switch (m_operation) {
            case Operation::Logical:
                in = false;
                break;
            case Operation::Arithmetic:
                in = right && (value & 0x8000) != 0;
                break;
            case Operation::Rotate:
                in = out;
                break;
            case Operation::RotateThroughX:
                in = carry;
                carry = out;
                break;
        }
        value = right ? static_cast<uint16_t>((value >> 1) | (in ? 0x8000 : 0))
                      : static_cast<uint16_t>((value << 1) | (in ? 1 : 0));
        if ((value & 0x8000) != initialSign) signChanged = true;
    }
    regs[m_reg] = value;

    const bool lastOut = distance > 0 && out;
    switch (m_operation) {
        case Operation::Logical:
        case Operation::Arithmetic:
            Put(ps, PS_V, m_operation == Operation::Arithmetic && signChanged);
            Put(ps, PS_C, lastOut);
            if (distance > 0) Put(ps, PS_X, lastOut);
            break;
        case Operation::Rotate:
            Put(ps, PS_V, false);
            Put(ps, PS_C, lastOut);
            break;
        case Operation::RotateThroughX:
            Put(ps, PS_V, false);
            Put(ps, PS_C | PS_X, carry);
            break;
    }
    EMU_SetNZ(ps, value);

    if (m_weight) {
        regs[m_reg] = static_cast<uint16_t>(weight);
        ps &= ~(PS_N | PS_V | PS_X);
        Put(ps, PS_Z, weight == 0);
        Put(ps, PS_C, (weight & 1) != 0);
    }
}
