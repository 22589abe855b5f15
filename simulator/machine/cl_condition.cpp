/*
 * Turns a textual condition into two operands and a comparison, then evaluates it against
 * registers and memory. ParseCondition cuts the text into tokens, which clConditionParser consumes
 * from left to right through one shared position. Failures travel as message strings, an empty one
 * meaning success, and the caller's condition is assigned only once the whole text has been
 * accepted. Names are resolved to indices and masks while parsing, so Holds just reads the two
 * operands and passes their values to Compare.
 */
#include "simulator/machine/cl_condition.h"

#include <cctype>
#include <vector>

#include "model/emulator/flag_names.h"
#include "model/emulator/register_names.h"
#include "tools/assembler/hex_number.h"

namespace {

// What a name lookup yields: m_value is a register index or a mask within PS, depending on m_kind.
struct clNamedOperand {
    const char* m_name;
    clOperandKind m_kind;
    uint16_t m_value;
};

struct clComparisonText {
    const char* m_text;
    clComparison m_comparison;
};

// Two-character forms first, so "<=" is not read as "<".
constexpr clComparisonText kComparisons[] = {
    {"==", clComparison::Equal},        {"!=", clComparison::NotEqual}, {"<=", clComparison::LessEqual},
    {">=", clComparison::GreaterEqual}, {"<", clComparison::Less},      {">", clComparison::Greater},
};

// The cast matters: std::isalnum is undefined for a negative char, which a byte above 0x7F can be.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Splits the text into words (letters, digits, '_') and single symbols, "==" and the like kept whole.
std::vector<std::string> Tokens(std::string_view text) {
    // "[0xA000].W!=0" becomes "[", "0xA000", "]", ".", "W", "!=", "0", so blanks are needed only
    // between two adjacent words.
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (IsWordChar(c)) {
            const std::size_t start = i;
            while (i < text.size() && IsWordChar(text[i])) ++i;
            tokens.emplace_back(text.substr(start, i - start));
        } else if (i + 1 < text.size() && text[i + 1] == '=' &&
                   std::string_view("=!<>").find(c) != std::string_view::npos) {
            tokens.emplace_back(text.substr(i, 2));
            i += 2;
        } else {
            tokens.emplace_back(1, c);
            ++i;
        }
    }
    return tokens;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A number of the condition; error says why a word of hexadecimal digits is none.
bool ParseNumber(const std::string& word, uint16_t& value, std::string& error) {
    // On failure error stays empty unless the word is made of hexadecimal digits, which lets the
    // caller choose a message for words that are no number at all.
    if (ParseHexWord(word, value)) return true;
    // Digits only, but too many of them.
    const std::size_t start = Upper(word).rfind("0X", 0) == 0 ? 2 : 0;
    // "12345" has only valid digits, so once refused it is reported as too large. A bare "0x" has
    // size 2, equal to start, and leaves error empty.
    if (word.size() > start && word.find_first_not_of("0123456789abcdefABCDEF", start) == std::string::npos)
        error = "\"" + word + "\" is more than FFFF";
    return false;
}

// A register or a flag named by word (any case), or false.
bool FindName(const std::string& word, clNamedOperand& named) {
    const int reg = EMU_RegisterIndex(word);
    if (reg >= 0) {
        named = {"", clOperandKind::Register, static_cast<uint16_t>(reg)};
        return true;
    }
    // Only the word is folded to upper case, so the names in EMU_FlagNames have to be in capitals
    // to match.
    const std::string upper = Upper(word);
    for (const EMU_FlagName& flag : EMU_FlagNames) {
        if (upper == flag.m_name) {
            named = {flag.m_name, clOperandKind::Flag, flag.m_mask};
            return true;
        }
    }
    return false;
}

// Reads tokens from a position, one operand or comparison at a time.
class clConditionParser {
public:
    explicit clConditionParser(std::vector<std::string> tokens) : m_tokens(std::move(tokens)) {}

    bool AtEnd() const { return m_next >= m_tokens.size(); }
    // Requires !AtEnd(); there is no check of its own.
    const std::string& Peek() const { return m_tokens[m_next]; }
    // Moves on only when the token matches, so after a refusal the same token can be tried as
    // something else.
    bool Accept(const char* token) {
        if (AtEnd() || Peek() != token) return false;
        ++m_next;
        return true;
    }

    // An operand; after is the text it follows, for the message when it is missing.
    std::string Operand(clConditionOperand& operand, const std::string& after) {
        if (AtEnd()) return after.empty() ? "empty condition" : "expected a value after \"" + after + "\"";
        // The bracket is already consumed here, so Memory starts at the address token.
        if (Accept("[")) return Memory(operand);
        const std::string& word = m_tokens[m_next++];
        std::string error;
        clNamedOperand named;
        // The name lookup has to precede ParseNumber, because a flag name such as "C" is also a
        // valid hexadecimal digit.
        if (FindName(word, named)) {
            operand.m_kind = named.m_kind;
            operand.m_value = named.m_value;
        } else if (ParseNumber(word, operand.m_value, error)) {
            operand.m_kind = clOperandKind::Number;
        } else if (error.empty()) {
            return "\"" + word + "\" is not a register, a flag, [address] or a hexadecimal number";
        }
        return error;
    }

    // The comparison at the current token, if it is one.
    bool Comparison(clComparison& comparison) {
        if (AtEnd()) return false;
        // Whole tokens are compared, so "<" cannot match the start of "<=".
        for (const clComparisonText& known : kComparisons) {
            if (Peek() == known.m_text) {
                comparison = known.m_comparison;
                ++m_next;
                return true;
            }
        }
        return false;
    }

private:
    std::string Memory(clConditionOperand& operand) {
        operand.m_kind = clOperandKind::Memory;
        if (AtEnd()) return "expected an address after \"[\"";
        const std::string& word = m_tokens[m_next++];
        std::string error;
        clNamedOperand named;
        const bool isName = FindName(word, named);
        // A register name leaves m_value unused and sets m_addressRegister, so the address is
        // taken afresh at each Read. A flag name is refused even if its letter is a hexadecimal
        // digit: "[C]" is an error, "[0C]" is address 000C.
        if (isName && named.m_kind == clOperandKind::Register) {
            operand.m_addressRegister = static_cast<int8_t>(named.m_value);
        } else if (isName || !ParseNumber(word, operand.m_value, error)) {
            return error.empty() ? "\"" + word + "\" is not an address or a register, in [...]" : error;
        }
        if (!Accept("]")) return "expected \"]\" after \"[" + word + "\"";
        if (!Accept(".")) return {};
        // Text ending right after the dot gives an empty width, which fails the test below instead
        // of reading past the last token.
        const std::string width = AtEnd() ? std::string() : Upper(m_tokens[m_next++]);
        if (width != "B" && width != "W") return "the width after [...] is .B or .W";
        operand.m_word = width == "W";
        return {};
    }

    std::vector<std::string> m_tokens;
    std::size_t m_next = 0;
};

}  // namespace

uint16_t clConditionOperand::Read(const clRegisterFile& regs, const uint8_t* memory) const {
    switch (m_kind) {
        case clOperandKind::Number:
            return m_value;
        case clOperandKind::Register:
            return regs[m_value];
        case clOperandKind::Flag:
            // The mask test is reduced to 0 or 1 whatever the bit's position, so "C == 1" works
            // for any flag.
            return (regs[REG_PS] & m_value) != 0;
        case clOperandKind::Memory: {
            const uint16_t address = m_addressRegister < 0 ? m_value : regs[m_addressRegister];
            if (!m_word) return memory[address];
            // The cast wraps the second address: a word at FFFF takes its high byte from 0000.
            // With 34 at A000 and 12 at A001 the result is 0x1234.
            return static_cast<uint16_t>(memory[address] | memory[static_cast<uint16_t>(address + 1)] << 8);
        }
    }
    return 0;
}

bool Compare(uint64_t left, clComparison comparison, uint64_t right) {
    switch (comparison) {
        case clComparison::NonZero:
            return left != 0;
        case clComparison::Zero:
            return left == 0;
        case clComparison::Equal:
            return left == right;
        case clComparison::NotEqual:
            return left != right;
        case clComparison::Less:
            return left < right;
        case clComparison::LessEqual:
            return left <= right;
        case clComparison::Greater:
            return left > right;
        case clComparison::GreaterEqual:
            return left >= right;
    }
    return false;
}

// The right operand is read even for NonZero and Zero. It is then still the default Number 0, so
// no memory is touched and Compare ignores it.
bool clCondition::Holds(const clRegisterFile& regs, const uint8_t* memory) const {
    return Compare(m_left.Read(regs, memory), m_comparison, m_right.Read(regs, memory));
}

std::string ParseCondition(std::string_view text, clCondition& condition) {
    clConditionParser parser(Tokens(text));
    clCondition parsed;
    std::string error;
    // A leading "!=" is one token and does not match here. After "!" and its operand no comparison
    // is read, so "!R0 == 1" ends in the "unexpected" message below.
    if (parser.Accept("!")) {
        parsed.m_comparison = clComparison::Zero;
        error = parser.Operand(parsed.m_left, "!");
    } else {
        error = parser.Operand(parsed.m_left, {});
        // A lone operand skips this block and keeps the default comparison, NonZero.
        if (error.empty() && !parser.AtEnd()) {
            // A copy, since Comparison moves past the token and the text is still needed for the
            // messages.
            const std::string op = parser.Peek();
            if (op == "=") return "\"=\" is not a comparison; use \"==\"";
            if (!parser.Comparison(parsed.m_comparison))
                return "expected a comparison (== != < <= > >=) before \"" + op + "\"";
            error = parser.Operand(parsed.m_right, op);
        }
    }
    if (!error.empty()) return error;
    if (!parser.AtEnd()) return "unexpected \"" + parser.Peek() + "\" after the condition";

    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    // At least one token was parsed, so both searches found a character. For "  R0 == 1 " first is
    // 2 and last is 8, giving the 7 characters "R0 == 1".
    parsed.m_text = std::string(text.substr(first, last - first + 1));
    condition = parsed;
    return {};
}
