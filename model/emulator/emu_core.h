// The processor's architectural state and the decoded-instruction interface.
//
// clRegisterFile holds R0-R3, SP, PC, PS and the vector base; instructions name the first seven by
// index (REG_R0 .. REG_PS). The EMU_Set...Flags routines compute PS after an operation and change only
// N, Z, V, X and C. Every instruction is a clDecode subclass built once by DecodeInstruction; the machine
// runs it with Execute, which advances PC past the instruction and then calls Emulate.
#pragma once

#include <cstdint>

class clMemAccess;

// Register indexes, also indexes into the register-name table.
enum : int { REG_R0 = 0, REG_R1 = 1, REG_R2 = 2, REG_R3 = 3, REG_SP = 4, REG_PC = 5, REG_PS = 6, REG_VBASE = 7 };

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
};

// Register field A (bits 1-0): the destination of the two-register forms.
inline int EMU_ExtractRA(int byte1) { return byte1 & 3; }
// Register field B (bits 3-2): the source of the two-register forms.
inline int EMU_ExtractRB(int byte1) { return (byte1 >> 2) & 3; }

void EMU_SetNZ(uint16_t& ps, uint16_t value);
void EMU_SetLogicFlags(uint16_t& ps, uint16_t value);
void EMU_SetAddFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r);
void EMU_SetSubFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r);
void EMU_SetNegFlags(uint16_t& ps, uint16_t a, uint16_t r);
// Sticky-zero variants for extended precision: they can clear Z but never set it.
void EMU_SetAddXFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r);
void EMU_SetSubXFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r);
void EMU_SetNegXFlags(uint16_t& ps, uint16_t a, uint16_t r);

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

    // PC past the instruction, then the instruction itself.
    void Execute(clRegisterFile& regs, clMemAccess& bus) {
        regs[REG_PC] = static_cast<uint16_t>(regs[REG_PC] + NumBytes());
        Emulate(regs, bus);
    }
};
