// The tokeniser: identifiers (mnemonics with dots, directives, labels), numbers in decimal and
// 0x-hexadecimal, double-quoted strings with C escapes, and the punctuation of the operand forms.
#include "tools/assembler/asm_lexer.h"

#include <cctype>

#include "tools/assembler/hex_number.h"

namespace {

// Turns one line of source text into a flat list of tokens by a single left-to-right scan. LexLine
// looks at the character under the index and either handles it itself or hands the index by
// reference to LexNumber or LexString, which move it past what they consumed. Nothing is kept
// between calls, so each line is lexed on its own. A failure is thrown with the column of the
// offending text, and then no tokens are returned for that line.
constexpr long long kLargestNumber = 0xFFFFFFFFLL;
// A line never needs more: 65536 values and their commas fill the whole memory. The cap keeps the
// memory an endless line costs bounded.
constexpr size_t kMaxLineTokens = 2 * 0x10000 + 16;
// No string can be placed in memory whole when longer than memory.
constexpr size_t kLongestString = 0x10000;

// The cast matters: std::isalpha is undefined for negative values other than EOF, which a plain
// char above 0x7F may be. The dot counts as a starting letter, so .org and LD.W each come out as
// one Identifier.
bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

// Expects text[i] to be a decimal digit and leaves i just past the number. The token keeps both
// the spelling, which messages show, and the value.
clToken LexNumber(std::string_view text, size_t& i, int column) {
    const size_t start = i;
    int base = 10;
    if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    long long value = 0;
    size_t digits = 0;
    // Reads on over letters, dots and underscores, not just digits, so that 12AB or 1.5 is
    // reported as one bad number instead of splitting into a number and a name.
    while (i < text.size() && IsIdentChar(text[i])) {
        const int d = HexDigit(text[i]);
        if (d < 0 || d >= base)
            throw clAsmLineError{column, "bad number '" + std::string(text.substr(start, i - start + 1)) +
                                             "': expected decimal digits, or 0x and hexadecimal digits"};
        // Cannot overflow: value is at most 0xFFFFFFFF before this step, so the product fits
        // easily in 64 bits. 0x1F gives 1, then 1 * 16 + 15 = 31.
        value = value * base + d;
        if (value > kLargestNumber)
            throw clAsmLineError{column, "number '" + std::string(text.substr(start, i - start + 1)) +
                                             "...' is too large; numbers go up to 0xFFFFFFFF"};
        ++i;
        ++digits;
    }
    // Only a bare 0x gets here without digits, because a decimal number starts on one.
    if (digits == 0) throw clAsmLineError{column, "expected hexadecimal digits after 0x"};
    return clToken{clTokenKind::Number, std::string(text.substr(start, i - start)), value, column};
}

// Expects text[i] to be the opening quote and leaves i just past the closing one. The token holds
// the decoded bytes, so its length is the number of bytes the string takes in memory, not its
// length in the source.
clToken LexString(std::string_view text, size_t& i, int firstColumn) {
    const int column = firstColumn + static_cast<int>(i);
    std::string bytes;
    ++i;  // opening quote
    while (true) {
        if (i >= text.size()) throw clAsmLineError{column, "string has no closing '\"'"};
        char c = text[i++];
        if (c == '"') break;
        // Tested before a byte is added, so a string of exactly 65536 bytes still passes.
        if (bytes.size() >= kLongestString)
            throw clAsmLineError{column, "string longer than the 65536 bytes of memory"};
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (i >= text.size()) throw clAsmLineError{column, "string has no closing '\"'"};
        // i already points past the backslash, so one is taken off to place the error on the
        // backslash itself.
        const int escColumn = firstColumn + static_cast<int>(i) - 1;
        c = text[i++];
        switch (c) {
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 't':
                bytes += '\t';
                break;
            // Makes one zero byte and reads no further digits: \012 is a zero byte followed by the
            // characters 1 and 2.
            case '0':
                bytes += '\0';
                break;
            case '\\':
                bytes += '\\';
                break;
            case '"':
                bytes += '"';
                break;
            case 'x': {
                // Both digits are bounds-checked before being read, and both are required. \x41
                // gives 4 * 16 + 1 = 65, the letter A.
                const int hi = i < text.size() ? HexDigit(text[i]) : -1;
                const int lo = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
                if (hi < 0 || lo < 0)
                    throw clAsmLineError{escColumn, "expected two hexadecimal digits after \\x"};
                bytes += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                throw clAsmLineError{escColumn, std::string("unknown escape '\\") + c +
                                                    "'; use \\n, \\r, \\t, \\0, \\\\, \\\" or \\xHH"};
        }
    }
    return clToken{clTokenKind::String, bytes, 0, column};
}

}  // namespace

// Each round either skips a blank, takes one whole token or throws, so i grows every time and the
// loop ends.
std::vector<clToken> LexLine(std::string_view text, int firstColumn) {
    std::vector<clToken> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const int column = firstColumn + static_cast<int>(i);
        // Strings are consumed whole by LexString, so a ';' inside quotes is never seen here.
        if (c == ';') break;
        if (tokens.size() >= kMaxLineTokens)
            throw clAsmLineError{column, "line too long: more than " + std::to_string(kMaxLineTokens) +
                                             " numbers, names and signs"};
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (IsIdentStart(c)) {
            const size_t start = i;
            while (i < text.size() && IsIdentChar(text[i])) ++i;
            tokens.push_back(
                {clTokenKind::Identifier, std::string(text.substr(start, i - start)), 0, column});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            tokens.push_back(LexNumber(text, i, column));
        } else if (c == '"') {
            // Given firstColumn rather than column, since LexString works out positions from i,
            // also for escapes in the middle of the string.
            tokens.push_back(LexString(text, i, firstColumn));
        } else if (c == '+' && i + 1 < text.size() && text[i + 1] == '+') {
            // Has to be tried before the single '+' below, or (R2++) would yield two Plus tokens.
            // It also means 1++2 holds a PlusPlus, which ParseExpression does not take as a sign,
            // while 1+ +2 holds two signs.
            tokens.push_back({clTokenKind::PlusPlus, "++", 0, column});
            i += 2;
        } else {
            clTokenKind kind;
            switch (c) {
                case ',':
                    kind = clTokenKind::Comma;
                    break;
                case '#':
                    kind = clTokenKind::Hash;
                    break;
                case '(':
                    kind = clTokenKind::LParen;
                    break;
                case ')':
                    kind = clTokenKind::RParen;
                    break;
                case '+':
                    kind = clTokenKind::Plus;
                    break;
                case '-':
                    kind = clTokenKind::Minus;
                    break;
                case ':':
                    kind = clTokenKind::Colon;
                    break;
                default: {
                    const unsigned char u = static_cast<unsigned char>(c);
                    // Unprintable bytes are shown as two hexadecimal digits, one for each half:
                    // 0x1B has halves 1 and 11 and reads as byte 0x1B.
                    std::string shown = std::isprint(u)
                                            ? std::string("'") + c + "'"
                                            : "byte 0x" + std::string(1, "0123456789ABCDEF"[u >> 4]) +
                                                  "0123456789ABCDEF"[u & 15];
                    throw clAsmLineError{column, "unexpected character " + shown};
                }
            }
            tokens.push_back({kind, std::string(1, c), 0, column});
            ++i;
        }
    }
    return tokens;
}

std::string DescribeToken(const clToken& token) {
    switch (token.m_kind) {
        case clTokenKind::String:
            // The content is left out because it may be long or hold unprintable bytes.
            return "a string";
        case clTokenKind::Number:
            return token.m_text;
        case clTokenKind::Identifier:
        case clTokenKind::Comma:
        case clTokenKind::Hash:
        case clTokenKind::LParen:
        case clTokenKind::RParen:
        case clTokenKind::Plus:
        case clTokenKind::PlusPlus:
        case clTokenKind::Minus:
        case clTokenKind::Colon:
            return "'" + token.m_text + "'";
    }
    return token.m_text;
}
