// Operand and expression parsing.
#include "tools/assembler/asm_operands.h"

#include <cctype>

#include "model/emulator/register_names.h"

namespace {

// Recognises operand shapes by looking at the first tokens of each comma-separated range, and
// parses and evaluates the sums inside them. ParseOperands cuts the line into ranges, ParseOperand
// chooses the kind, ParseParenthesised handles the register forms in brackets, and ParseExpression
// collects signed terms. Names stay unresolved in the terms until Evaluate is called with a
// resolver. All ranges are half-open token indexes, and every parser must use up its whole range
// or throw.
int RegisterAt(const std::vector<clToken>& tokens, size_t i, size_t end) {
    if (i >= end || tokens[i].m_kind != clTokenKind::Identifier) return -1;
    return EMU_RegisterIndex(tokens[i].m_text);
}

// The range may have run out of tokens, in which case there is none to point at and the error goes
// to the end of the line.
int ColumnAt(const std::vector<clToken>& tokens, size_t i, size_t end, int endColumn) {
    return i < end ? tokens[i].m_column : endColumn;
}

// Text after a complete operand: past the last operand nothing may follow, before a later one a comma.
clAsmLineError TextAfterOperand(const clToken& token, bool last, const std::string& expected) {
    return {token.m_column, last ? "unexpected text after the operands" : expected};
}

// Expects tokens[first] to be the '('. The token after the register decides the form: '++' for
// post-increment, ',' for a stack offset, anything else for plain indirect, which then has to be
// closed at once.
clAsmOperand ParseParenthesised(const std::vector<clToken>& tokens, size_t first, size_t end, int endColumn,
                                bool last) {
    clAsmOperand op;
    op.m_column = tokens[first].m_column;
    size_t i = first + 1;
    const int reg = RegisterAt(tokens, i, end);
    if (reg < 0)
        throw clAsmLineError{ColumnAt(tokens, i, end, endColumn),
                             "expected a register after '(': (R2), (R3++), (SP,offset) or (R0)"};
    op.m_reg = reg;
    ++i;
    if (i < end && tokens[i].m_kind == clTokenKind::PlusPlus) {
        op.m_kind = clAsmOperandKind::PostIncrement;
        ++i;
    } else if (i < end && tokens[i].m_kind == clTokenKind::Comma) {
        // Index 4 is SP. The error points at the register, which is the part that does not belong,
        // not at the comma.
        if (reg != 4)
            throw clAsmLineError{tokens[first + 1].m_column, "only SP takes an offset: (SP,offset)"};
        op.m_kind = clAsmOperandKind::StackRelative;
        ++i;
        size_t close = i;
        while (close < end && tokens[close].m_kind != clTokenKind::RParen) ++close;
        // The expression gets only the tokens before the ')', because ParseExpression must consume
        // its whole range. For (SP,) that range is empty and the error lands on the ')'.
        op.m_expr = ParseExpression(tokens, i, close);
        i = close;
    } else {
        op.m_kind = clAsmOperandKind::Indirect;
    }
    // Serves all three forms: i stands on the token after the register, the '++' or the offset. If
    // no ')' was found, i equals end and the error goes to the end of the line.
    if (i >= end || tokens[i].m_kind != clTokenKind::RParen)
        throw clAsmLineError{ColumnAt(tokens, i, end, endColumn), "expected ')'"};
    if (i + 1 != end)
        throw TextAfterOperand(tokens[i + 1], last, "expected ',' or the end of the line after ')'");
    return op;
}

// last: the operand is the line's last one.
clAsmOperand ParseOperand(const std::vector<clToken>& tokens, size_t first, size_t end, int endColumn,
                          bool last) {
    // Needs at least one token in the range; ParseOperands rejects empty ranges before calling.
    const clToken& head = tokens[first];
    if (head.m_kind == clTokenKind::LParen) return ParseParenthesised(tokens, first, end, endColumn, last);
    clAsmOperand op;
    op.m_column = head.m_column;
    if (head.m_kind == clTokenKind::String) {
        if (first + 1 != end)
            throw TextAfterOperand(tokens[first + 1], last, "expected ',' or the end of the line");
        op.m_kind = clAsmOperandKind::String;
        op.m_text = head.m_text;
        return op;
    }
    if (head.m_kind == clTokenKind::Hash) {
        if (first + 1 == end)
            throw clAsmLineError{ColumnAt(tokens, first + 1, end, endColumn), "expected a value after '#'"};
        op.m_kind = clAsmOperandKind::Immediate;
        op.m_expr = ParseExpression(tokens, first + 1, end, last);
        return op;
    }
    const int reg = RegisterAt(tokens, first, end);
    // A register counts as one only when it stands alone; this is the sole place that makes a
    // Register operand.
    if (reg >= 0 && first + 1 == end) {
        op.m_kind = clAsmOperandKind::Register;
        op.m_reg = reg;
        return op;
    }
    // A register followed by anything but a sign is a whole operand with text after it.
    if (reg >= 0 && tokens[first + 1].m_kind != clTokenKind::Plus &&
        tokens[first + 1].m_kind != clTokenKind::Minus)
        throw TextAfterOperand(tokens[first + 1], last, "expected ',' or the end of the line");
    // What is left is a number, a name or a sum. R1+2 also comes here, and ParseExpression then
    // rejects it with a message about the register.
    op.m_kind = clAsmOperandKind::Address;
    op.m_expr = ParseExpression(tokens, first, end, last);
    return op;
}

}  // namespace

clAsmExpr ParseExpression(const std::vector<clToken>& tokens, size_t first, size_t end, bool lastOperand) {
    clAsmExpr expr;
    if (first >= end) {
        // With an empty range, the error points at the token that stands where the value should
        // be, or just past the previous one when the line ends there.
        const int column =
            first < tokens.size() ? tokens[first].m_column : (first > 0 ? tokens[first - 1].m_column + 1 : 1);
        throw clAsmLineError{column, "expected a number or a label"};
    }
    expr.m_column = tokens[first].m_column;
    size_t i = first;
    bool negative = false;
    // Each round reads any signs, then exactly one term, and returns when the range is used up.
    while (true) {
        while (i < end && (tokens[i].m_kind == clTokenKind::Minus || tokens[i].m_kind == clTokenKind::Plus)) {
            // Each minus flips the sign, so 5 - -3 becomes the terms +5 and +3, which add up to 8.
            if (tokens[i].m_kind == clTokenKind::Minus) negative = !negative;
            ++i;
        }
        // The range was not empty, so tokens[end - 1] exists and is the sign left without a value.
        if (i >= end)
            throw clAsmLineError{tokens[end - 1].m_column,
                                 "expected a number or a label after '" + tokens[end - 1].m_text + "'"};
        const clToken& t = tokens[i];
        clAsmExpr::Term term;
        term.m_negative = negative;
        term.m_column = t.m_column;
        if (t.m_kind == clTokenKind::Number) {
            term.m_number = t.m_value;
        } else if (t.m_kind == clTokenKind::Identifier && EMU_RegisterIndex(t.m_text) < 0) {
            term.m_isName = true;
            term.m_name = t.m_text;
        } else if (t.m_kind == clTokenKind::Identifier) {
            throw clAsmLineError{t.m_column,
                                 "register " + t.m_text + " where a number or a label was expected"};
        } else {
            throw clAsmLineError{t.m_column, "expected a number or a label, found " + DescribeToken(t)};
        }
        expr.m_terms.push_back(term);
        ++i;
        if (i >= end) return expr;
        if (tokens[i].m_kind == clTokenKind::Plus || tokens[i].m_kind == clTokenKind::Minus) {
            // The sign is not consumed here; the loop at the top reads it, together with any
            // further signs, starting again from plus.
            negative = false;
            continue;
        }
        throw TextAfterOperand(
            tokens[i], lastOperand,
            "expected '+', '-', ',' or the end of the line, found " + DescribeToken(tokens[i]));
    }
}

// Adds the terms from left to right. With start = 0x0200, the expression start - 1 gives 0x0200,
// then 0x01FF. What resolve throws passes straight through to the caller.
long long clAsmExpr::Evaluate(const Resolver& resolve) const {
    long long sum = 0;
    for (const Term& t : m_terms) {
        const long long v = t.m_isName ? resolve(t.m_name, t.m_column) : t.m_number;
        // Names built on names can double a value at each step; past 64 bits the sum would be wrong.
        const bool overflow =
            t.m_negative ? __builtin_sub_overflow(sum, v, &sum) : __builtin_add_overflow(sum, v, &sum);
        if (overflow)
            throw clAsmLineError{t.m_column, "the value is out of range: it does not fit in 64 bits"};
    }
    return sum;
}

std::vector<clAsmOperand> ParseOperands(const std::vector<clToken>& tokens, size_t first, int endColumn) {
    std::vector<clAsmOperand> operands;
    // No tokens means no operands, which is valid here; whether that suits the mnemonic or
    // directive is for the caller to decide.
    if (first >= tokens.size()) return operands;
    size_t start = first;
    int depth = 0;
    // Runs one step past the last token so that the end of the line closes the final operand just
    // as a comma closes the others.
    for (size_t i = first; i <= tokens.size(); ++i) {
        const bool atEnd = (i == tokens.size());
        if (!atEnd && tokens[i].m_kind == clTokenKind::LParen) ++depth;
        if (!atEnd && tokens[i].m_kind == clTokenKind::RParen) --depth;
        // The depth test keeps the comma of (SP,2) inside its operand: R0,(SP,2) is two operands,
        // not three.
        if (atEnd || (depth == 0 && tokens[i].m_kind == clTokenKind::Comma)) {
            // Two commas in a row, a leading comma and a trailing comma all give an empty range.
            // Only the leading one is described as missing an operand before the comma.
            if (start == i) {
                const int column = atEnd ? endColumn : tokens[i].m_column;
                throw clAsmLineError{column, operands.empty() && !atEnd ? "expected an operand before ','"
                                                                        : "expected an operand after ','"};
            }
            operands.push_back(ParseOperand(tokens, start, i, endColumn, atEnd));
            start = i + 1;
        }
    }
    return operands;
}
