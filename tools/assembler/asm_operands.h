// Operands of one instruction or directive, parsed from tokens but not yet evaluated.
//
// ParseOperands splits the tokens after a mnemonic at the commas outside parentheses and recognises
// each operand's addressing form. Expressions (sums and differences of numbers and names) keep their
// names so that the second pass can evaluate them once every label is known.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assembler/asm_lexer.h"

struct clAsmExpr {
    struct Term {
        bool m_negative = false;
        bool m_isName = false;
        long long m_number = 0;
        std::string m_name;
        int m_column = 0;
    };
    std::vector<Term> m_terms;
    int m_column = 0;

    // Looks a name up, or throws clAsmLineError when it cannot.
    using Resolver = std::function<long long(const std::string& name, int column)>;
    long long Evaluate(const Resolver& resolve) const;
};

enum class clAsmOperandKind {
    Register,       // R0 .. PS
    Immediate,      // #expr
    Address,        // expr: an absolute address or branch target
    Indirect,       // (Rn)
    PostIncrement,  // (Rn++)
    StackRelative,  // (SP,expr)
    String,         // "text", for .ascii
};

struct clAsmOperand {
    clAsmOperandKind m_kind = clAsmOperandKind::Address;
    // Register index 0..6 (R0, R1, R2, R3, SP, PC, PS) for the register forms.
    int m_reg = -1;
    clAsmExpr m_expr;
    std::string m_text;
    int m_column = 0;
};

// Parses tokens[first, end) as one expression covering the whole range. lastOperand: the expression is
// the line's last operand, so text after a complete expression is "unexpected text after the operands".
clAsmExpr ParseExpression(const std::vector<clToken>& tokens, size_t first, size_t end,
                          bool lastOperand = false);

// Parses tokens[first, end) as a comma-separated operand list; endColumn is the column just past the
// line's text, for errors about something missing at the end.
std::vector<clAsmOperand> ParseOperands(const std::vector<clToken>& tokens, size_t first, int endColumn);
