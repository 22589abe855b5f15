// Single-register instructions: SXT, NEG, TEST, INV, CLR, ABS.
//
// They use the opcodes of the two-register groups whose two register fields are equal (0xn0, 0xn5,
// 0xnA, 0xnF name R0 to R3). Construct one from its opcode byte; the constructor takes the register
// from bits 1-0 and checks the group.
#pragma once

#include "emu_core.h"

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
class clDecodeSXT : public clSimpleReg {
public:
    explicit clDecodeSXT(int byte1);
    const char* Mnemonic() const override { return "SXT"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeNEG : public clSimpleReg {
public:
    explicit clDecodeNEG(int byte1);
    const char* Mnemonic() const override { return "NEG"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// Sets N and Z from the register, clears V and C, changes no register.
class clDecodeTEST : public clSimpleReg {
public:
    explicit clDecodeTEST(int byte1);
    const char* Mnemonic() const override { return "TEST"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// One's complement.
class clDecodeINV : public clSimpleReg {
public:
    explicit clDecodeINV(int byte1);
    const char* Mnemonic() const override { return "INV"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeCLR : public clSimpleReg {
public:
    explicit clDecodeCLR(int byte1);
    const char* Mnemonic() const override { return "CLR"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// Absolute value; 0x8000 stays 0x8000 with V set.
class clDecodeABS : public clSimpleReg {
public:
    explicit clDecodeABS(int byte1);
    const char* Mnemonic() const override { return "ABS"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};
