/*
 * Turns hexadecimal text into numbers on top of one digit loop, ReadHexDigits. ParseHexWord
 * demands that the digits fill the whole text, while ReadHexNumber accepts a sign and stops at the
 * first other character. Both write the caller's value only on success.
 */
#include "tools/assembler/hex_number.h"

namespace {

// "0x" or "0X" counts as a prefix only when a digit follows; otherwise the 0 is the number.
bool HasHexPrefix(std::string_view text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && HexDigit(text[2]) >= 0;
}

}  // namespace

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::size_t ReadHexDigits(std::string_view text, uint32_t& value) {
    std::size_t count = 0;
    uint32_t number = 0;
    for (; count < text.size() && HexDigit(text[count]) >= 0; ++count)
        number = number * 16 + static_cast<uint32_t>(HexDigit(text[count]));
    if (count > 0) value = number;
    return count;
}

bool ParseHexWord(std::string_view text, uint16_t& value) {
    if (HasHexPrefix(text)) text.remove_prefix(2);
    uint32_t number = 0;
    // An empty text needs its own test, since zero digits read would equal its size of zero.
    if (text.empty() || ReadHexDigits(text, number) != text.size()) return false;
    // Leading zeros aside, a word has at most four digits.
    const std::size_t first = text.find_first_not_of('0');
    // Counts digits instead of testing number, which wraps: "100000000" reads as 0 but has nine
    // significant digits. "00001F00" passes with four.
    if (first != std::string_view::npos && text.size() - first > 4) return false;
    value = static_cast<uint16_t>(number);
    return true;
}

bool ReadHexNumber(std::string_view text, uint32_t& value) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (HasHexPrefix(text)) text.remove_prefix(2);
    uint32_t number = 0;
    if (ReadHexDigits(text, number) == 0) return false;
    // Unsigned subtraction wraps, so "-0x10" gives 0xFFFFFFF0.
    value = negative ? 0u - number : number;
    return true;
}
