// Extended-precision arithmetic: ADDX (R0 := R0 + R1 + X), SUBX (R0 := R0 - R1 - X), NEGX (R0 := -R0 - X).
//
// Chains of them build arithmetic on longer words through the X flag. Z is sticky: these instructions
// can clear it but never set it, so after a chain Z says whether every word of the result was zero.
// Construct each from its opcode byte (0xFC, 0xFD, 0xFE).
#pragma once

#include "model/emulator/emu_core.h"

class clDecodeADDX final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeADDX; }
    explicit clDecodeADDX(int byte1);
    const char* Mnemonic() const override { return "ADDX"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 1; }
};

class clDecodeSUBX final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeSUBX; }
    explicit clDecodeSUBX(int byte1);
    const char* Mnemonic() const override { return "SUBX"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 1; }
};

class clDecodeNEGX final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeNEGX; }
    explicit clDecodeNEGX(int byte1);
    const char* Mnemonic() const override { return "NEGX"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 1; }
};
