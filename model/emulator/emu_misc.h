// Long arithmetic and no-operation: MULU/MULS (R3:R2 := R0 * R1), DIV.U/DIV.S (R2 := R0 / R1,
// R3 := remainder; division by zero traps through vector 1), SQRT (R0 := floor(sqrt(R1)), R1 := remainder)
// and the two NOPs (0xC5 "NOP_x", 0xFF "NOP").
//
// Construct each from its opcode byte. Except on a division by zero they end with only I, D and U left
// in PS. A divide knows its cycle count only after Emulate (7 when it trapped).
#pragma once

#include "model/emulator/emu_core.h"

class clDecodeNOP final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeNOP; }
    explicit clDecodeNOP(int byte1);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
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
