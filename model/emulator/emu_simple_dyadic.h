// Register-register instructions (MOVE, AND, XOR, OR, ADD, SUB, CMP) and the special-register
// immediates and quick add (AND PS, OR PS, ADD SP, ADDQ).
//
// Construct one from its opcode byte (and immediate byte where it has one); the constructor decodes the
// operands once and checks the opcode group. The two-register forms name the destination in bits 1-0
// and the source in bits 3-2; MOVE with opcode 0xF0/0xF1 moves between R0 and SP.
#pragma once

#include <cstdint>

#include "emu_core.h"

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

class clDecodeMOVER : public clSimpleRegReg {
public:
    explicit clDecodeMOVER(int byte1);
    const char* Mnemonic() const override { return "MOVE"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return m_cycles; }

    // 2 for the moves between R0 and SP, 1 otherwise.
    int m_cycles;
};

class clDecodeAND : public clSimpleRegReg {
public:
    explicit clDecodeAND(int byte1);
    const char* Mnemonic() const override { return "AND"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeXOR : public clSimpleRegReg {
public:
    explicit clDecodeXOR(int byte1);
    const char* Mnemonic() const override { return "XOR"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeOR : public clSimpleRegReg {
public:
    explicit clDecodeOR(int byte1);
    const char* Mnemonic() const override { return "OR"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeADD : public clSimpleRegReg {
public:
    explicit clDecodeADD(int byte1);
    const char* Mnemonic() const override { return "ADD"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

class clDecodeSUB : public clSimpleRegReg {
public:
    explicit clDecodeSUB(int byte1);
    const char* Mnemonic() const override { return "SUB"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// Sets N, Z, V and C like SUB but changes no register and leaves X alone.
class clDecodeCMP : public clSimpleRegReg {
public:
    explicit clDecodeCMP(int byte1);
    const char* Mnemonic() const override { return "CMP"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
};

// PS := PS AND immediate; masks every flag, I, D and U included.
class clDecodeANDI_PS : public clDecode {
public:
    clDecodeANDI_PS(int byte1, int byte2);
    const char* Mnemonic() const override { return "AND"; }
    int NumBytes() const override { return 2; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 2; }

    int m_imm;
};

// PS := PS OR immediate.
class clDecodeORI_PS : public clDecode {
public:
    clDecodeORI_PS(int byte1, int byte2);
    const char* Mnemonic() const override { return "OR"; }
    int NumBytes() const override { return 2; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 2; }

    int m_imm;
};

// SP := SP + sign-extended immediate; flags unchanged.
class clDecodeADDI_SP : public clDecode {
public:
    clDecodeADDI_SP(int byte1, int byte2);
    const char* Mnemonic() const override { return "ADD"; }
    int NumBytes() const override { return 2; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 3; }

    int16_t m_imm;
};

// Adds +2, +1, -2 or -1 (bits 3-2 of the opcode) to R0-R3 with the flags of an addition.
class clDecodeADDQ : public clDecode {
public:
    explicit clDecodeADDQ(int byte1);
    const char* Mnemonic() const override { return "ADDQ"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 1; }

    int16_t m_imm;
    int m_ra;
};
