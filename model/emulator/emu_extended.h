// Extended-precision arithmetic: ADDX (R0 := R0 + R1 + X), SUBX (R0 := R0 - R1 - X), NEGX (R0 := -R0 - X).
//
// Chains of them build arithmetic on longer words through the X flag. Z is sticky: these instructions
// can clear it but never set it, so after a chain Z says whether every word of the result was zero.
// Construct each from its opcode byte (0xFC, 0xFD, 0xFE).
#pragma once

#include "model/emulator/emu_core.h"

namespace emu_flags {
inline uint16_t ExtendBit(uint16_t ps) {
    return (ps & PS_X) ? 1 : 0;
}
}  // namespace emu_flags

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

// Emulate is defined here, inline, because a run calls it directly for every instruction (emu_dispatch.h).

EMU_HOT_INLINE void clDecodeADDX::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[REG_R0], b = regs[REG_R1];
    const uint16_t r = static_cast<uint16_t>(a + b + emu_flags::ExtendBit(regs[REG_PS]));
    regs[REG_R0] = r;
    EMU_SetAddXFlags(regs[REG_PS], a, b, r);
}

EMU_HOT_INLINE void clDecodeSUBX::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[REG_R0], b = regs[REG_R1];
    const uint16_t r = static_cast<uint16_t>(a - b - emu_flags::ExtendBit(regs[REG_PS]));
    regs[REG_R0] = r;
    EMU_SetSubXFlags(regs[REG_PS], a, b, r);
}

EMU_HOT_INLINE void clDecodeNEGX::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[REG_R0];
    const uint16_t r = static_cast<uint16_t>(0 - a - emu_flags::ExtendBit(regs[REG_PS]));
    regs[REG_R0] = r;
    EMU_SetNegXFlags(regs[REG_PS], a, r);
}
