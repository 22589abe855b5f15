// The bit group: test, change, clear or set one bit of R0-R3.
//
// clDecodeBit(byte1, byte2) decodes one instruction of 0xDC-0xDF. The bit number is an immediate 0-15
// or the low four bits of a bit register, read before the target is changed. Z reports the state of
// the bit before the operation; no other flag changes. Two bytes, three cycles, no memory access.
#pragma once

#include <cstdint>

#include "model/emulator/emu_core.h"

class clDecodeBit final : public clDecode {
public:
    // In the order of bits 7-6 of the second byte.
    enum class Operation { Test, Change, Clear, Set };

    clInstrKind Kind() const override { return clInstrKind::clDecodeBit; }
    clDecodeBit(int byte1, int byte2);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 2; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 3; }

private:
    const char* m_mnemonic;
    int m_reg;
    bool m_bitInRegister;
    int m_bitReg;
    uint16_t m_immediateBit;
    Operation m_operation;
};

// Emulate is defined here, inline, because a run calls it directly for every instruction (emu_dispatch.h).

EMU_HOT_INLINE void clDecodeBit::Emulate(clRegisterFile& regs, clMemAccess&) {
    const int n = m_bitInRegister ? (regs[m_bitReg] & 0x0F) : m_immediateBit;
    const uint16_t mask = static_cast<uint16_t>(1u << n);
    const uint16_t v = regs[m_reg];
    uint16_t result = v;
    switch (m_operation) {
        case Operation::Test:
            break;
        case Operation::Change:
            result = v ^ mask;
            break;
        case Operation::Clear:
            result = v & ~mask;
            break;
        case Operation::Set:
            result = v | mask;
            break;
    }
    regs[m_reg] = result;
    uint16_t& ps = regs[REG_PS];
    ps = (v & mask) ? (ps & ~PS_Z) : (ps | PS_Z);
}
