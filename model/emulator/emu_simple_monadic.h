// Single-register instructions: SXT, NEG, TEST, INV, CLR, ABS.
//
// They use the opcodes of the two-register groups whose two register fields are equal (0xn0, 0xn5,
// 0xnA, 0xnF name R0 to R3). Construct one from its opcode byte; the constructor takes the register
// from bits 1-0 and checks the group.
#pragma once

#include "model/emulator/emu_core.h"

// One-byte, one-cycle operation on register m_ra.
class clSimpleReg : public clDecode {
public:
    explicit clSimpleReg(int byte1);
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    int NumCycles() const override { return 1; }

    int m_ra;
};

// Sign-extends the low byte.
class clDecodeSXT final : public clSimpleReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeSXT; }
    explicit clDecodeSXT(int byte1);
    const char* Mnemonic() const override { return "SXT"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeNEG final : public clSimpleReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeNEG; }
    explicit clDecodeNEG(int byte1);
    const char* Mnemonic() const override { return "NEG"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// Sets N and Z from the register, clears V and C, changes no register.
class clDecodeTEST final : public clSimpleReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeTEST; }
    explicit clDecodeTEST(int byte1);
    const char* Mnemonic() const override { return "TEST"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// One's complement.
class clDecodeINV final : public clSimpleReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeINV; }
    explicit clDecodeINV(int byte1);
    const char* Mnemonic() const override { return "INV"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeCLR final : public clSimpleReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeCLR; }
    explicit clDecodeCLR(int byte1);
    const char* Mnemonic() const override { return "CLR"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// Absolute value; 0x8000 stays 0x8000 with V set.
class clDecodeABS final : public clSimpleReg {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeABS; }
    explicit clDecodeABS(int byte1);
    const char* Mnemonic() const override { return "ABS"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// Emulate is defined here, inline, because a run calls it directly for every instruction (emu_dispatch.h).

inline void clDecodeSXT::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra];
    const uint16_t r = (a & 0x0080) ? (a | 0xFF00) : (a & 0x00FF);
    regs[m_ra] = r;
    EMU_SetLogicFlags(regs[REG_PS], r);
}

inline void clDecodeNEG::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[m_ra];
    const uint16_t r = static_cast<uint16_t>(0 - a);
    regs[m_ra] = r;
    EMU_SetNegFlags(regs[REG_PS], a, r);
}

inline void clDecodeTEST::Emulate(clRegisterFile& regs, clMemAccess&) {
    EMU_SetLogicFlags(regs[REG_PS], regs[m_ra]);
}

inline void clDecodeINV::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_ra] ^= 0xFFFF;
    EMU_SetLogicFlags(regs[REG_PS], regs[m_ra]);
}

inline void clDecodeCLR::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_ra] = 0;
    EMU_SetLogicFlags(regs[REG_PS], 0);
}

inline void clDecodeABS::Emulate(clRegisterFile& regs, clMemAccess&) {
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
