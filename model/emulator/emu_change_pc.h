// Program-flow instructions: jumps, subroutine calls and returns, conditional branches and the trap.
//
// None of them changes a condition flag; only TRAP (clears I) and RETI (reloads PS) touch PS. A call
// pushes a two-byte frame (return address), a trap a three-byte frame (PS byte, return address). Emulate
// sees PC already past the instruction. clDecodeTRAP is also built on the fly by the divide, with trap
// number 1, to enter the division-by-zero vector: clDecodeTRAP(OPCODE_TRAP, 1).Emulate(regs, bus).
#pragma once

#include <cstdint>

#include "model/emulator/emu_core.h"
#include "model/emulator/emu_mem_access.h"

class clDecodeJMP_ABS final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeJMP_ABS; }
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

class clDecodeJMP_R0 final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeJMP_R0; }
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

class clDecodeJSR_ABS final : public clDecodeJSR {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeJSR_ABS; }
    clDecodeJSR_ABS(int byte1, int byte2, int byte3);
    int NumBytes() const override { return 3; }
    void Disassemble(char* buffer, int size) const override;
    int NumCycles() const override { return 6; }
    uint16_t TargetAddress(const clRegisterFile& regs) const override;

private:
    int32_t m_destination;
};

class clDecodeJSR_R0 final : public clDecodeJSR {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeJSR_R0; }
    explicit clDecodeJSR_R0(int byte1);
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    int NumCycles() const override { return 4; }
    uint16_t TargetAddress(const clRegisterFile& regs) const override;
};

class clDecodeRET final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeRET; }
    explicit clDecodeRET(int byte1);
    const char* Mnemonic() const override { return "RET"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 4; }
};

class clDecodeRETI final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeRETI; }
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

class clDecodeBcc final : public clDecodeBranch {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeBcc; }
    clDecodeBcc(int byte1, int byte2, uint16_t address);
    const char* Mnemonic() const override { return m_mnemonic; }
    bool ConditionMet(const clRegisterFile& regs) const override {
        return (m_metMask >> FlagIndex(regs[REG_PS])) & 1;
    }
    // Index of the combination of N, Z, V, C and U (bits 0-4) that a PS word holds.
    static int FlagIndex(uint16_t ps) { return ((ps >> 1) & 7) | ((ps >> 2) & 8) | ((ps >> 3) & 16); }

private:
    int m_condition;
    const char* m_mnemonic;
    // The condition as a truth table over FlagIndex, made once from the condition table.
    uint32_t m_metMask;
};

// Pushes PS and the return address, clears I and enters vector base + 4 * number.
class clDecodeTRAP final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeTRAP; }
    clDecodeTRAP(int byte1, int number);
    const char* Mnemonic() const override { return "TRAP"; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return 6; }

private:
    int m_number;
};

// Emulate is defined here, inline, because a run calls it directly for every instruction (emu_dispatch.h).

inline void clDecodeJMP_ABS::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[REG_PC] = m_destination;
}

inline void clDecodeJMP_R0::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[REG_PC] = regs[REG_R0];
}

inline void clDecodeJSR::Emulate(clRegisterFile& regs, clMemAccess& bus) {
    regs[REG_SP] = static_cast<uint16_t>(regs[REG_SP] - 2);
    bus.WriteWord(regs[REG_SP], regs[REG_PC]);
    regs[REG_PC] = TargetAddress(regs);
}

inline uint16_t clDecodeJSR_ABS::TargetAddress(const clRegisterFile&) const {
    return static_cast<uint16_t>(m_destination);
}

inline uint16_t clDecodeJSR_R0::TargetAddress(const clRegisterFile& regs) const {
    return regs[REG_R0];
}

inline void clDecodeRET::Emulate(clRegisterFile& regs, clMemAccess& bus) {
    regs[REG_PC] = bus.ReadWord(regs[REG_SP]);
    regs[REG_SP] = static_cast<uint16_t>(regs[REG_SP] + 2);
}

inline void clDecodeBranch::Emulate(clRegisterFile& regs, clMemAccess&) {
    m_taken = ConditionMet(regs);
    if (m_taken) regs[REG_PC] = static_cast<uint16_t>(regs[REG_PC] + m_displacement);
}
