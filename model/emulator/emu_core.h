// The processor's architectural state and the decoded-instruction interface.
//
// clRegisterFile holds R0-R3, SP, PC, PS and the vector base; instructions name the first seven by
// index (REG_R0 .. REG_PS). The EMU_Set...Flags routines compute PS after an operation and change only
// N, Z, V, X and C. Every instruction is a clDecode subclass built once by DecodeInstruction; the machine
// runs it with Execute, which advances PC past the instruction and then calls Emulate.
#pragma once

#include <cstdint>

class clMemAccess;

// For the few routines that a run executes for every instruction, where a call would cost as much as
// the work: the compiler's size limits would otherwise keep them out of line.
#if defined(__GNUC__)
#define EMU_HOT_INLINE inline __attribute__((always_inline))
#else
#define EMU_HOT_INLINE inline
#endif

// Register indexes, also indexes into the register-name table.
enum : int {
    REG_R0 = 0,
    REG_R1 = 1,
    REG_R2 = 2,
    REG_R3 = 3,
    REG_SP = 4,
    REG_PC = 5,
    REG_PS = 6,
    REG_VBASE = 7
};

// PS bits, bit 0 first: I N Z V X C D U.
enum : uint16_t {
    PS_I = 0x01,
    PS_N = 0x02,
    PS_Z = 0x04,
    PS_V = 0x08,
    PS_X = 0x10,
    PS_C = 0x20,
    PS_D = 0x40,
    PS_U = 0x80,
};

// Values of the high nibble of the opcode byte.
enum : int {
    OPCODE_GROUP_MOVER = 0x0,
    OPCODE_GROUP_AND = 0x1,
    OPCODE_GROUP_XOR = 0x2,
    OPCODE_GROUP_OR = 0x3,
    OPCODE_GROUP_ADD = 0x4,
    OPCODE_GROUP_ADDQ = 0x5,
    OPCODE_GROUP_SUB = 0x6,
    OPCODE_GROUP_CMP = 0x7,
};

// Whole opcode bytes with a class of their own.
enum : int {
    OPCODE_RET = 0xC6,
    OPCODE_RETI = 0xC7,
    OPCODE_TRAP = 0xCD,
    OPCODE_JSR_R0 = 0xCE,
    OPCODE_JSR_ABS = 0xCF,
    OPCODE_JMP_R0 = 0xF2,
    OPCODE_ANDI_PS = 0xF4,
    OPCODE_ORI_PS = 0xF5,
    OPCODE_ADDI_SP = 0xF6,
    OPCODE_SQRT = 0xF7,
    OPCODE_ADDX = 0xFC,
    OPCODE_SUBX = 0xFD,
    OPCODE_NEGX = 0xFE,
};

// Eight 16-bit words: R0, R1, R2, R3, SP, PC, PS, vector base. All arithmetic on them wraps at 16 bits.
struct clRegisterFile {
    uint16_t m_regs[8] = {};

    uint16_t& operator[](int index) { return m_regs[index]; }
    uint16_t operator[](int index) const { return m_regs[index]; }
    bool operator==(const clRegisterFile&) const = default;
};

// Register field A (bits 1-0): the destination of the two-register forms.
inline int EMU_ExtractRA(int byte1) {
    return byte1 & 3;
}
// Register field B (bits 3-2): the source of the two-register forms.
inline int EMU_ExtractRB(int byte1) {
    return (byte1 >> 2) & 3;
}

// The flag routines are inline because every instruction of a run calls one.
namespace emu_flags {
inline bool Bit15(uint16_t v) {
    return (v & 0x8000) != 0;
}
inline void Put(uint16_t& ps, uint16_t mask, bool on) {
    ps = on ? (ps | mask) : (ps & ~mask);
}
// Carry and extend always move together.
inline void PutCarry(uint16_t& ps, bool carry) {
    Put(ps, PS_C | PS_X, carry);
}
// Z survives only if it was set before and the new result is zero.
inline void KeepStickyZero(uint16_t& ps, uint16_t before) {
    if (!(before & PS_Z)) ps &= ~PS_Z;
}
}  // namespace emu_flags

inline void EMU_SetNZ(uint16_t& ps, uint16_t value) {
    emu_flags::Put(ps, PS_N, emu_flags::Bit15(value));
    emu_flags::Put(ps, PS_Z, value == 0);
}

inline void EMU_SetLogicFlags(uint16_t& ps, uint16_t value) {
    ps &= ~(PS_C | PS_V);
    EMU_SetNZ(ps, value);
}

// Carry and overflow come from bit 15 of the operands and the result, as whole-word bit operations.
inline void EMU_SetAddFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r) {
    using namespace emu_flags;
    // (a15 and b15) or (a15 and not r15) or (b15 and not r15); (a15 = b15) and r15 differs.
    PutCarry(ps, Bit15(static_cast<uint16_t>((a & b) | ((a | b) & ~r))));
    Put(ps, PS_V, Bit15(static_cast<uint16_t>((a ^ r) & (b ^ r))));
    EMU_SetNZ(ps, r);
}

inline void EMU_SetSubFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r) {
    using namespace emu_flags;
    // The borrow: (not a15 and b15) or (not a15 and r15) or (b15 and r15); a15 differs from b15 and r15.
    PutCarry(ps, Bit15(static_cast<uint16_t>((~a & b) | ((~a | b) & r))));
    Put(ps, PS_V, Bit15(static_cast<uint16_t>((a ^ b) & (a ^ r))));
    EMU_SetNZ(ps, r);
}

inline void EMU_SetNegFlags(uint16_t& ps, uint16_t a, uint16_t r) {
    using namespace emu_flags;
    PutCarry(ps, Bit15(static_cast<uint16_t>(a | r)));
    Put(ps, PS_V, Bit15(static_cast<uint16_t>(a & r)));
    EMU_SetNZ(ps, r);
}

// Sticky-zero variants for extended precision: they can clear Z but never set it.
inline void EMU_SetAddXFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r) {
    const uint16_t before = ps;
    EMU_SetAddFlags(ps, a, b, r);
    emu_flags::KeepStickyZero(ps, before);
}

inline void EMU_SetSubXFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r) {
    const uint16_t before = ps;
    EMU_SetSubFlags(ps, a, b, r);
    emu_flags::KeepStickyZero(ps, before);
}

inline void EMU_SetNegXFlags(uint16_t& ps, uint16_t a, uint16_t r) {
    const uint16_t before = ps;
    EMU_SetNegFlags(ps, a, r);
    emu_flags::KeepStickyZero(ps, before);
}

// Every concrete instruction class, by family. A listing line keeps its instruction's kind, so that a
// step can call the class's own operations directly (EMU_ExecuteKind, emu_dispatch.h) instead of
// through the virtual table.
// clang-format off
#define EMU_INSTRUCTION_CLASSES(X)                                                                     \
    X(clDecodeMOVER) X(clDecodeAND) X(clDecodeXOR) X(clDecodeOR) X(clDecodeADD)                        \
    X(clDecodeSUB) X(clDecodeCMP) X(clDecodeSXT) X(clDecodeNEG) X(clDecodeTEST)                        \
    X(clDecodeINV) X(clDecodeCLR) X(clDecodeABS) X(clDecodeIndirect) X(clDecodePostInc)                \
    X(clDecodeStackRel) X(clDecodeAbsolute) X(clDecodePushPop) X(clDecodeImmediate) X(clDecodeANDI_PS) \
    X(clDecodeORI_PS) X(clDecodeADDI_SP) X(clDecodeADDQ) X(clDecodeJMP_ABS) X(clDecodeJMP_R0)          \
    X(clDecodeJSR_ABS) X(clDecodeJSR_R0) X(clDecodeRET) X(clDecodeRETI) X(clDecodeBcc)                 \
    X(clDecodeTRAP) X(clDecodeADDX) X(clDecodeSUBX) X(clDecodeNEGX) X(clDecodeShifter)                 \
    X(clDecodeMUL) X(clDecodeDIV) X(clDecodeSqrt) X(clDecodeNOP) X(clDecodeBit)
// clang-format on

// Which concrete class an instruction object is; Other for any class outside the list.
enum class clInstrKind : uint8_t {
    Other,
#define EMU_KIND_ENUMERATOR(name) name,
    EMU_INSTRUCTION_CLASSES(EMU_KIND_ENUMERATOR)
#undef EMU_KIND_ENUMERATOR
};

// A decoded instruction. Operands are taken from the bytes once, at construction.
class clDecode {
public:
    virtual ~clDecode() = default;
    virtual const char* Mnemonic() const = 0;
    virtual int NumBytes() const = 0;
    // Writes the instruction's text, terminated, into buffer (size characters, always enough).
    virtual void Disassemble(char* buffer, int size) const = 0;
    virtual void Emulate(clRegisterFile& regs, clMemAccess& bus) = 0;
    // NOTE: branches, shifts and divides know their count only after Emulate.
    virtual int NumCycles() const = 0;
    // The concrete class; each listed class returns its own kind.
    virtual clInstrKind Kind() const { return clInstrKind::Other; }

    // PC past the instruction, then the instruction itself.
    void Execute(clRegisterFile& regs, clMemAccess& bus) { ExecuteAs(*this, regs, bus); }

    // Execute for an instruction whose class is known: with a final class the calls are direct.
    template <class T>
    EMU_HOT_INLINE static void ExecuteAs(T& instruction, clRegisterFile& regs, clMemAccess& bus) {
        regs[REG_PC] = static_cast<uint16_t>(regs[REG_PC] + instruction.NumBytes());
        instruction.Emulate(regs, bus);
    }
};
