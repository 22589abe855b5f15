// The shift and rotate group: logical, arithmetic, rotate and rotate through X, left or right.
//
// clDecodeShifter(byte1, byte2) decodes one instruction of 0xD8-0xDB. The distance is a signed five-bit
// immediate or the low five bits of a count register read as signed (optionally negated); a negative
// distance shifts right. The weight form replaces the register by the number of one-bits that passed
// through bit 0. NumCycles (4 + distance) is known only after Emulate; 0 before the first execution.
#pragma once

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
