// Program-flow instructions: jumps, subroutine calls and returns, conditional branches and the trap.
//
// None of them changes a condition flag; only TRAP (clears I) and RETI (reloads PS) touch PS. A call
// pushes a two-byte frame (return address), a trap a three-byte frame (PS byte, return address). Emulate
// sees PC already past the instruction. clDecodeTRAP is also built on the fly by the divide, with trap
// number 1, to enter the division-by-zero vector: clDecodeTRAP(OPCODE_TRAP, 1).Emulate(regs, bus).
#pragma once

#include <cstdint>

#include "emu_core.h"

class clDecodeJMP_ABS : public clDecode {
public:
    clDecodeJMP_ABS(int byte1, int byte2, int byte3);
    const char* Mnemonic() const override { return "JMP"; }
    int NumBytes() const override { return 3; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 4; }
    uint16_t Destination() const { return m_destination; }

private:
    uint16_t m_destination;
};

class clDecodeJMP_R0 : public clDecode {
public:
    explicit clDecodeJMP_R0(int byte1);
    const char* Mnemonic() const override { return "JMP"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 2; }
};

// Pushes the return address, then goes to TargetAddress.
class clDecodeJSR : public clDecode {
public:
    const char* Mnemonic() const override { return "JSR"; }
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    virtual uint16_t TargetAddress(const clRegisterFile& regs) const = 0;
};

class clDecodeJSR_ABS : public clDecodeJSR {
public:
    clDecodeJSR_ABS(int byte1, int byte2, int byte3);
    int NumBytes() const override { return 3; }
    void Disassemble(char* buffer, int size) const override;
    int NumCycles() const override { return 6; }
    uint16_t TargetAddress(const clRegisterFile& regs) const override;

private:
    int32_t m_destination;
};

class clDecodeJSR_R0 : public clDecodeJSR {
public:
    explicit clDecodeJSR_R0(int byte1);
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    int NumCycles() const override { return 4; }
    uint16_t TargetAddress(const clRegisterFile& regs) const override;
};

class clDecodeRET : public clDecode {
public:
    explicit clDecodeRET(int byte1);
    const char* Mnemonic() const override { return "RET"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 4; }
};

class clDecodeRETI : public clDecode {
public:
    explicit clDecodeRETI(int byte1);
    const char* Mnemonic() const override { return "RETI"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 5; }
};

// A relative branch: taken when ConditionMet. The target is computed once, for display.
class clDecodeBranch : public clDecode {
public:
    clDecodeBranch(int displacementByte, uint16_t address);
    int NumBytes() const override { return 2; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    // Cycles of the most recent execution; the not-taken count before the first.
    int NumCycles() const override { return m_taken ? 3 : 2; }
    virtual bool ConditionMet(const clRegisterFile& regs) const = 0;
    // Where the branch goes when it is taken.
    uint16_t Target() const { return m_target; }

protected:
    int16_t m_displacement;
    uint16_t m_target;
    bool m_taken = false;
};

class clDecodeBcc : public clDecodeBranch {
public:
    clDecodeBcc(int byte1, int byte2, uint16_t address);
    const char* Mnemonic() const override { return m_mnemonic; }
    bool ConditionMet(const clRegisterFile& regs) const override;

private:
    int m_condition;
    const char* m_mnemonic;
};

// Pushes PS and the return address, clears I and enters vector base + 4 * number.
class clDecodeTRAP : public clDecode {
public:
    clDecodeTRAP(int byte1, int number);
    const char* Mnemonic() const override { return "TRAP"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 6; }

private:
    int m_number;
};
