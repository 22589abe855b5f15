#include "model/emulator/emu_shift.h"

#include <bit>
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

namespace {

constexpr uint32_t LowBits(int count) {
    return (uint32_t{1} << count) - 1;
}

// Bit index of value, as 0 or 1.
constexpr int Bit(uint32_t value, int index) {
    return static_cast<int>((value >> index) & 1);
}

// The 17-bit ring of X (bit 16) and the value, turned left by distance (0-16) places.
constexpr uint32_t RotateLeft17(uint32_t ring, int distance) {
    return distance == 0 ? ring : ((ring << distance) | (ring >> (17 - distance))) & 0x1FFFF;
}

// The weight form's count: the one-bits that stood in bit 0 at the start of each step. To the right every
// operation passes bits 0 to distance-1 through bit 0; to the left bit 0 goes first, then the bits that
// came in: none for the shifts, bits 15, 14, ... of the value for a rotate, X and then those bits for a
// rotate through X.
int Weight(Operation operation, uint32_t value, int x, bool right, int distance) {
    if (distance == 0) return 0;
    if (right) return std::popcount(value & LowBits(distance));
    int weight = Bit(value, 0);
    if (operation == Operation::Rotate)
        weight += std::popcount(value & (LowBits(distance - 1) << (17 - distance)));
    if (operation == Operation::RotateThroughX && distance >= 2)
        weight += x + std::popcount(value & (LowBits(distance - 2) << (18 - distance)));
    return weight;
}

}  // namespace

// Every distance in one go, as if the value had moved one place per step: the bit shifted out last goes to
// C (and X for the shifts) and V tells whether the sign changed on any step.
void clDecodeShifter::Emulate(clRegisterFile& regs, clMemAccess&) {
    // The distance as a 16-bit word; a register distance is a signed five-bit number.
    uint16_t raw = m_countInRegister ? (regs[m_countReg] & 0x1F) : static_cast<uint16_t>(m_immediateCount);
    if (raw & 0x10) raw |= 0xFFF0;
    if (m_negateCount) raw = static_cast<uint16_t>(-raw);
    // NOTE: +16 (only from negating -16) has bit 4 set too, so it means right by 16.
    const bool right = (raw & 0x10) != 0;
    // 0-15 to the left, 1-16 to the right.
    const int distance = right ? (-raw & 0x1F) : raw;
    m_cycles = distance + 4;

    uint16_t& ps = regs[REG_PS];
    const uint32_t value = regs[m_reg];
    const int x = (ps & PS_X) ? 1 : 0;
    uint32_t result = value;
    int lastOut = 0;
    bool signChanged = false;
    if (distance > 0) {
        switch (m_operation) {
            case Operation::Logical:
                result = right ? value >> distance : value << distance;
                lastOut = right ? Bit(value, distance - 1) : Bit(value, 16 - distance);
                break;
            case Operation::Arithmetic:
                if (right) {
                    const auto extended =
                        static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value)));
                    result = extended >> distance;
                    lastOut = Bit(extended, distance - 1);
                } else {
                    result = value << distance;
                    lastOut = Bit(value, 16 - distance);
                    // The sign changes on some step unless bits 15-distance to 15 are all equal.
                    const uint32_t top = (value >> (15 - distance)) & LowBits(distance + 1);
                    signChanged = top != 0 && top != LowBits(distance + 1);
                }
                break;
            case Operation::Rotate:
                result = right ? (value >> distance) | (value << (16 - distance))
                               : (value << distance) | (value >> (16 - distance));
                lastOut = right ? Bit(value, distance - 1) : Bit(value, 16 - distance);
                break;
            case Operation::RotateThroughX: {
                const uint32_t ring =
                    RotateLeft17((uint32_t(x) << 16) | value, right ? 17 - distance : distance);
                result = ring;
                lastOut = Bit(ring, 16);
                break;
            }
        }
    }
    const auto word = static_cast<uint16_t>(result);
    regs[m_reg] = word;

    switch (m_operation) {
        case Operation::Logical:
        case Operation::Arithmetic:
            Put(ps, PS_V, signChanged);
            Put(ps, PS_C, lastOut != 0);
            if (distance > 0) Put(ps, PS_X, lastOut != 0);
            break;
        case Operation::Rotate:
            Put(ps, PS_V, false);
            Put(ps, PS_C, lastOut != 0);
            break;
        case Operation::RotateThroughX:
            Put(ps, PS_V, false);
            Put(ps, PS_C | PS_X, distance > 0 ? lastOut != 0 : x != 0);
            break;
    }
    EMU_SetNZ(ps, word);

    if (m_weight) {
        const int weight = Weight(m_operation, value, x, right, distance);
        regs[m_reg] = static_cast<uint16_t>(weight);
        ps &= ~(PS_N | PS_V | PS_X);
        Put(ps, PS_Z, weight == 0);
        Put(ps, PS_C, (weight & 1) != 0);
    }
}
