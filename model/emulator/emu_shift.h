// The shift and rotate group: logical, arithmetic, rotate and rotate through X, left or right.
//
// clDecodeShifter(byte1, byte2) decodes one instruction of 0xD8-0xDB. The distance is a signed five-bit
// immediate or the low five bits of a count register read as signed (optionally negated); a negative
// distance shifts right. The weight form replaces the register by the number of one-bits that passed
// through bit 0. NumCycles (4 + distance) is known only after Emulate; 0 before the first execution.
#pragma once

#include <bit>
#include <cstdint>

#include "model/emulator/emu_core.h"

class clDecodeShifter final : public clDecode {
public:
    enum class Operation { Arithmetic, Logical, Rotate, RotateThroughX };

    clInstrKind Kind() const override { return clInstrKind::clDecodeShifter; }
    clDecodeShifter(int byte1, int byte2);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 2; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return m_cycles; }

private:
    char m_mnemonic[10];
    int m_reg;
    bool m_countInRegister;
    bool m_negateCount;
    int m_countReg;
    bool m_weight;
    // Sign-extended five-bit distance, -16 to +15.
    int16_t m_immediateCount;
    Operation m_operation;
    int m_cycles = 0;
};

namespace emu_shift {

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
inline int Weight(clDecodeShifter::Operation operation, uint32_t value, int x, bool right, int distance) {
    if (distance == 0) return 0;
    if (right) return std::popcount(value & LowBits(distance));
    int weight = Bit(value, 0);
    if (operation == clDecodeShifter::Operation::Rotate)
        weight += std::popcount(value & (LowBits(distance - 1) << (17 - distance)));
    if (operation == clDecodeShifter::Operation::RotateThroughX && distance >= 2)
        weight += x + std::popcount(value & (LowBits(distance - 2) << (18 - distance)));
    return weight;
}

}  // namespace emu_shift

// Every distance in one go, as if the value had moved one place per step: the bit shifted out last goes to
// C (and X for the shifts) and V tells whether the sign changed on any step.
EMU_HOT_INLINE void clDecodeShifter::Emulate(clRegisterFile& regs, clMemAccess&) {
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
                lastOut = right ? emu_shift::Bit(value, distance - 1) : emu_shift::Bit(value, 16 - distance);
                break;
            case Operation::Arithmetic:
                if (right) {
                    const auto extended =
                        static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value)));
                    result = extended >> distance;
                    lastOut = emu_shift::Bit(extended, distance - 1);
                } else {
                    result = value << distance;
                    lastOut = emu_shift::Bit(value, 16 - distance);
                    // The sign changes on some step unless bits 15-distance to 15 are all equal.
                    const uint32_t top = (value >> (15 - distance)) & emu_shift::LowBits(distance + 1);
                    signChanged = top != 0 && top != emu_shift::LowBits(distance + 1);
                }
                break;
            case Operation::Rotate:
                result = right ? (value >> distance) | (value << (16 - distance))
                               : (value << distance) | (value >> (16 - distance));
                lastOut = right ? emu_shift::Bit(value, distance - 1) : emu_shift::Bit(value, 16 - distance);
                break;
            case Operation::RotateThroughX: {
                const uint32_t ring =
                    emu_shift::RotateLeft17((uint32_t(x) << 16) | value, right ? 17 - distance : distance);
                result = ring;
                lastOut = emu_shift::Bit(ring, 16);
                break;
            }
        }
    }
    const auto word = static_cast<uint16_t>(result);
    regs[m_reg] = word;

    switch (m_operation) {
        case Operation::Logical:
        case Operation::Arithmetic:
            emu_flags::Put(ps, PS_V, signChanged);
            emu_flags::Put(ps, PS_C, lastOut != 0);
            if (distance > 0) emu_flags::Put(ps, PS_X, lastOut != 0);
            break;
        case Operation::Rotate:
            emu_flags::Put(ps, PS_V, false);
            emu_flags::Put(ps, PS_C, lastOut != 0);
            break;
        case Operation::RotateThroughX:
            emu_flags::Put(ps, PS_V, false);
            emu_flags::Put(ps, PS_C | PS_X, distance > 0 ? lastOut != 0 : x != 0);
            break;
    }
    EMU_SetNZ(ps, word);

    if (m_weight) {
        const int weight = emu_shift::Weight(m_operation, value, x, right, distance);
        regs[m_reg] = static_cast<uint16_t>(weight);
        ps &= ~(PS_N | PS_V | PS_X);
        emu_flags::Put(ps, PS_Z, weight == 0);
        emu_flags::Put(ps, PS_C, (weight & 1) != 0);
    }
}
