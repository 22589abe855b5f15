// A condition on the machine's state, as a conditional breakpoint holds it: "R0 == 0x10", "Z",
// "!C", "[0xA000].W != 0", "[R1] >= 80", "SP < R3".
//
// ParseCondition turns the text into a clCondition or says why it cannot; Holds evaluates it on a
// register file and a memory image, reading memory directly (never through the bus, whose log belongs
// to the instruction). The runner and the desktop program share this one grammar:
//   condition := operand | "!" operand | operand comparison operand
//   comparison := == | != | < | <= | > | >=        (unsigned 16-bit)
//   operand := R0..R3 | SP | PC | PS | flag I N Z V X C D U (0 or 1) | number
//            | "[" number-or-register "]" [".B" | ".W"]   (memory byte, the default, or little-endian word)
// Numbers are hexadecimal with or without 0x; names (any case) win over numbers, so 0xC is twelve, C
// the carry flag. A lone operand holds when it is non-zero, "!" operand when it is zero.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/emulator/emu_core.h"

enum class clOperandKind : uint8_t { Number, Register, Flag, Memory };

struct clConditionOperand {
    clOperandKind m_kind = clOperandKind::Number;
    // Number: the value; Register: its index; Flag: its PS mask; Memory: the address, unless a register
    // holds it.
    uint16_t m_value = 0;
    // Memory: the index of the register holding the address, or -1 for the fixed address m_value.
    int8_t m_addressRegister = -1;
    // Memory: a word rather than a byte.
    bool m_word = false;

    uint16_t Read(const clRegisterFile& regs, const uint8_t* memory) const;
};

enum class clComparison : uint8_t { NonZero, Zero, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// left compared with right; NonZero and Zero test left alone.
bool Compare(uint64_t left, clComparison comparison, uint64_t right);

class clCondition {
public:
    bool Holds(const clRegisterFile& regs, const uint8_t* memory) const;
    // The text it was parsed from, without surrounding blanks.
    const std::string& Text() const { return m_text; }
    // Its parts, for a report of the values it compared: a lone operand (NonZero, Zero) is the left one.
    const clConditionOperand& Left() const { return m_left; }
    clComparison Comparison() const { return m_comparison; }
    const clConditionOperand& Right() const { return m_right; }

private:
    friend std::string ParseCondition(std::string_view text, clCondition& condition);
    clConditionOperand m_left;
    clComparison m_comparison = clComparison::NonZero;
    clConditionOperand m_right;
    std::string m_text;
};

// Parses text into condition. Returns an empty string, or why the text is no condition (condition is
// then left alone).
std::string ParseCondition(std::string_view text, clCondition& condition);
