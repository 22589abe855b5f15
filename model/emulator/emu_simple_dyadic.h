// Register-register instructions (MOVE, AND, XOR, OR, ADD, SUB, CMP) and the special-register
// immediates and quick add (AND PS, OR PS, ADD SP, ADDQ).
//
// Construct one from its opcode byte (and immediate byte where it has one); the constructor decodes the
// operands once and checks the opcode group. The two-register forms name the destination in bits 1-0
// and the source in bits 3-2; MOVE with opcode 0xF0/0xF1 moves between R0 and SP.
#pragma once

#include <cstdint>

#include "model/emulator/emu_core.h"

// One-byte, one-cycle operation on two registers: destination m_ra, source m_rb.
class clSimpleRegReg : public clDecode {
public:
    explicit clSimpleRegReg(int byte1);
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    int NumCycles() const override { return 1; }

    // Destination register index.
    int m_ra;
    // Source register index.
    int m_rb;
};

class clDecodeMOVER final : public clSimpleRegReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeMOVER; }
    explicit clDecodeMOVER(int byte1);
    const char* Mnemonic() const override { return "MOVE"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return m_cycles; }

    // 2 for the moves between R0 and SP, 1 otherwise.
    int m_cycles;
};

class clDecodeAND final : public clSimpleRegReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeAND; }
    explicit clDecodeAND(int byte1);
    const char* Mnemonic() const override { return "AND"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeXOR final : public clSimpleRegReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeXOR; }
    explicit clDecodeXOR(int byte1);
    const char* Mnemonic() const override { return "XOR"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeOR final : public clSimpleRegReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeOR; }
    explicit clDecodeOR(int byte1);
    const char* Mnemonic() const override { return "OR"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeADD final : public clSimpleRegReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeADD; }
    explicit clDecodeADD(int byte1);
    const char* Mnemonic() const override { return "ADD"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeSUB final : public clSimpleRegReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeSUB; }
    explicit clDecodeSUB(int byte1);
    const char* Mnemonic() const override { return "SUB"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// Sets N, Z, V and C like SUB but changes no register and leaves X alone.
class clDecodeCMP final : public clSimpleRegReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeCMP; }
    explicit clDecodeCMP(int byte1);
    const char* Mnemonic() const override { return "CMP"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// PS := PS AND immediate; masks every flag, I, D and U included.
class clDecodeANDI_PS final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeANDI_PS; }
    clDecodeANDI_PS(int byte1, int byte2);
    const char* Mnemonic() const override { return "AND"; }
    int NumBytes() const override { return 2; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 2; }

    int m_imm;
};

// PS := PS OR immediate.
class clDecodeORI_PS final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeORI_PS; }
    clDecodeORI_PS(int byte1, int byte2);
    const char* Mnemonic() const override { return "OR"; }
    int NumBytes() const override { return 2; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 2; }

    int m_imm;
};

// SP := SP + sign-extended immediate; flags unchanged.
class clDecodeADDI_SP final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeADDI_SP; }
    clDecodeADDI_SP(int byte1, int byte2);
    const char* Mnemonic() const override { return "ADD"; }
    int NumBytes() const override { return 2; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 3; }

    int16_t m_imm;
};

// The amount ADDQ adds, by bits 3-2 of its opcode; the assembler encodes from the same table.
inline constexpr int16_t kQuickAmounts[4] = {2, 1, -2, -1};

// Adds +2, +1, -2 or -1 (bits 3-2 of the opcode) to R0-R3 with the flags of an addition.
class clDecodeADDQ final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeADDQ; }
    explicit clDecodeADDQ(int byte1);
    const char* Mnemonic() const override { return "ADDQ"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 1; }

    int16_t m_imm;
    int m_ra;
};

// Emulate is defined here, inline, because a run calls it directly for every instruction (emu_dispatch.h).

inline void clDecodeMOVER::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t b = regs[m_rb];
    regs[m_ra] = b;
    // A move to or from SP leaves the flags alone.
    if (m_ra != REG_SP && m_rb != REG_SP) EMU_SetLogicFlags(regs[REG_PS], b);
}

inline void clDecodeAND::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_ra] &= regs[m_rb];
    EMU_SetLogicFlags(regs[REG_PS], regs[m_ra]);
}

inline void clDecodeXOR::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_ra] ^= regs[m_rb];
    EMU_SetLogicFlags(regs[REG_PS], regs[m_ra]);
}

inline void clDecodeOR::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_ra] |= regs[m_rb];
    EMU_SetLogicFlags(regs[REG_PS], regs[m_ra]);
}

inline void clDecodeADD::Emulate(clRegisterFile& regs, clMemAccess&) {
    // Both read before the write: ADD R1, R1 doubles R1.
    const uint16_t a = regs[m_ra], b = regs[m_rb];
    const uint16_t r = static_cast<uint16_t>(a + b);
    regs[m_ra] = r;
    EMU_SetAddFlags(regs[REG_PS], a, b, r);
}

inline void clDecodeSUB::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra], b = regs[m_rb];
    const uint16_t r = static_cast<uint16_t>(a - b);
    regs[m_ra] = r;
    EMU_SetSubFlags(regs[REG_PS], a, b, r);
}

inline void clDecodeCMP::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra], b = regs[m_rb];
    uint16_t& ps = regs[REG_PS];
    const uint16_t x = ps & PS_X;
    EMU_SetSubFlags(ps, a, b, static_cast<uint16_t>(a - b));
    ps = static_cast<uint16_t>((ps & ~PS_X) | x);
}

inline void clDecodeANDI_PS::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[REG_PS] &= m_imm;
}

inline void clDecodeORI_PS::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[REG_PS] |= m_imm;
}

inline void clDecodeADDI_SP::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[REG_SP] = static_cast<uint16_t>(regs[REG_SP] + m_imm);
}

// -1 and -2 are added as 0xFFFF and 0xFFFE, so C reports "no borrow" for them.
inline void clDecodeADDQ::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra], b = static_cast<uint16_t>(m_imm);
    const uint16_t r = static_cast<uint16_t>(a + b);
    regs[m_ra] = r;
    EMU_SetAddFlags(regs[REG_PS], a, b, r);
}
