// Long arithmetic and no-operation: MULU/MULS (R3:R2 := R0 * R1), DIV.U/DIV.S (R2 := R0 / R1,
// R3 := remainder; division by zero traps through vector 1), SQRT (R0 := floor(sqrt(R1)), R1 := remainder)
// and the two NOPs (0xC5 "NOP_x", 0xFF "NOP").
//
// Construct each from its opcode byte. Except on a division by zero they end with only I, D and U left
// in PS. A divide knows its cycle count only after Emulate (7 when it trapped).
#pragma once

#include "model/emulator/emu_core.h"

namespace emu_misc {
// What multiply, divide and square root leave of PS: I, D and U.
inline constexpr uint16_t kKeptFlags = PS_I | PS_D | PS_U;
}  // namespace emu_misc

class clDecodeNOP final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeNOP; }
    explicit clDecodeNOP(int byte1);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile&, clMemAccess&) override {}
    int NumCycles() const override { return 1; }

    const char* m_mnemonic;
};

// Bit 0 of the opcode selects the signed form. NOTE: the signed form leaves a correction word in R0.
class clDecodeMUL final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeMUL; }
    explicit clDecodeMUL(int byte1);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return m_cycles; }

    bool m_signed;
    const char* m_mnemonic;
    int m_cycles;
};

// Bit 0 of the opcode selects the signed form; with D set, signed division rounds so that the
// remainder is never negative.
class clDecodeDIV final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeDIV; }
    explicit clDecodeDIV(int byte1);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    // The count of the last execution; before the first one, that of a division by a non-zero divisor.
    int NumCycles() const override { return m_cycles; }

    bool m_signed;
    const char* m_mnemonic;
    int m_cycles;

private:
    // Enters the trap of vector 1; out of line, as a run's divisions almost never take it.
    [[gnu::cold, gnu::noinline]] void DivideByZero(clRegisterFile& regs, clMemAccess& bus);
};

class clDecodeSqrt final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeSqrt; }
    explicit clDecodeSqrt(int byte1);
    const char* Mnemonic() const override { return "SQRT"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 18; }
};

// Emulate is defined here, inline, because a run calls it directly for every instruction (emu_dispatch.h).

EMU_HOT_INLINE void clDecodeMUL::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[REG_R0], b = regs[REG_R1];
    uint32_t product;
    if (m_signed) {
        product = static_cast<uint32_t>(int32_t{static_cast<int16_t>(a)} * int32_t{static_cast<int16_t>(b)});
        // How far the high word of the unsigned product exceeds that of the signed one.
        regs[REG_R0] = static_cast<uint16_t>(((a & 0x8000) ? b : 0) + ((b & 0x8000) ? a : 0));
    } else {
        product = uint32_t{a} * uint32_t{b};
    }
    regs[REG_R2] = static_cast<uint16_t>(product);
    regs[REG_R3] = static_cast<uint16_t>(product >> 16);
    regs[REG_PS] &= emu_misc::kKeptFlags;
}

EMU_HOT_INLINE void clDecodeDIV::Emulate(clRegisterFile& regs, clMemAccess& bus) {
    const uint16_t dividend = regs[REG_R0], divisor = regs[REG_R1];
    if (divisor == 0) [[unlikely]] {
        DivideByZero(regs, bus);
        return;
    }
    if (!m_signed) {
        m_cycles = 18;
        regs[REG_R2] = dividend / divisor;
        regs[REG_R3] = dividend % divisor;
    } else {
        m_cycles = 19;
        const int a = static_cast<int16_t>(dividend), b = static_cast<int16_t>(divisor);
        const int absA = a < 0 ? -a : a, absB = b < 0 ? -b : b;
        int q = absA / absB;
        // With D set, a negative dividend rounds the quotient away from zero so the remainder is positive.
        if ((regs[REG_PS] & PS_D) && a < 0 && absB * q != absA) ++q;
        if ((a < 0) != (b < 0)) q = -q;
        regs[REG_R1] = static_cast<uint16_t>(absB);
        regs[REG_R2] = static_cast<uint16_t>(q);
        regs[REG_R3] = static_cast<uint16_t>(a - b * q);
    }
    regs[REG_PS] &= emu_misc::kKeptFlags;
}

// Digit-by-digit integer square root: exact for every 16-bit value, and leaves the remainder behind.
EMU_HOT_INLINE void clDecodeSqrt::Emulate(clRegisterFile& regs, clMemAccess&) {
    unsigned rest = regs[REG_R1], root = 0;
    for (unsigned bit = 1u << 14; bit != 0; bit >>= 2) {
        if (rest >= root + bit) {
            rest -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    regs[REG_R0] = static_cast<uint16_t>(root);
    regs[REG_R1] = static_cast<uint16_t>(rest);
    regs[REG_R3] = 0;
    regs[REG_PS] &= emu_misc::kKeptFlags;
}
