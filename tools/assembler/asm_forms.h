// The instruction forms the assembler knows: one row per mnemonic and operand shape, in opcode order.
//
// FindForm picks the row whose operand slots fit the parsed operands (or throws an error listing the
// shapes the mnemonic takes); the row fixes the instruction's length, so addresses are known after the
// first pass. EncodeForm then makes the bytes once the operands' values can be evaluated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assembler/asm_operands.h"

// What an operand must look like.
enum class clAsmSlot {
    None,
    Reg03,  // R0 .. R3
    Reg01,  // R0 or R1: the data register of an indirect access
    R0,     // exactly these registers
    R1,
    SP,
    PS,
    Imm,        // #value
    Address,    // an address or a branch target
    Ind23,      // (R2) or (R3)
    IndR0,      // (R0)
    PostInc23,  // (R2++) or (R3++)
    Stack,      // (SP,offset)
};

// How the bytes are made from the row's opcode (and byte 2 base) and the operands.
enum class clAsmRule {
    Opcode,       // the opcode alone
    Reg,          // opcode | Rn
    RegSame,      // opcode | Rn << 2 | Rn: the one-register forms
    RegPair,      // opcode | Rb << 2 | Ra
    RegPairDiff,  // as RegPair, Ra and Rb must differ
    Indirect,     // opcode | (address register - 2) << 1 | data register
    Stack,        // opcode | Rn, offset
    Absolute,     // opcode | Rn, address low, address high
    ImmWord,      // opcode | Rn, value low, value high
    ImmByte,      // opcode | Rn, value
    PsImm,        // opcode, value
    SpImm,        // opcode, signed value
    Quick,        // opcode | code of +2 +1 -2 -1 << 2 | Rn
    ShiftImm,     // opcode | Rn, byte2 | distance (five bits)
    ShiftReg,     // opcode | Rn, byte2 | count register
    BitImm,       // opcode | Rn, byte2 | bit number
    BitReg,       // opcode | Rn, byte2 | bit register
    Branch,       // opcode, displacement from the next instruction
    Jump,         // opcode, address low, address high
    Trap,         // opcode; the operand must be #3
};

struct clAsmForm {
    const char* m_mnemonic;
    clAsmSlot m_slots[2];
    int m_size;
    uint8_t m_opcode;
    uint8_t m_byte2;
    clAsmRule m_rule;
};

// True when some form has this mnemonic (upper case).
bool IsMnemonic(const std::string& mnemonic);

// The form of mnemonic (upper case) that fits the operands; throws clAsmLineError naming the shapes
// the mnemonic takes when none fits; endColumn places errors about missing operands.
const clAsmForm& FindForm(const std::string& mnemonic, const std::vector<clAsmOperand>& operands,
                          int endColumn);

// The instruction's bytes at address; throws clAsmLineError for values out of range.
std::vector<uint8_t> EncodeForm(const clAsmForm& form, const std::vector<clAsmOperand>& operands,
                                uint16_t address, const clAsmExpr::Resolver& resolve);
