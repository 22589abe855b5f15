// Hexadecimal numbers as every reader of them takes them: the runner's options, the desktop's Goto and
// value dialogs, the assembler's sources and listing lines, and the HEX loader's records.
//   HexDigit('b');                      // 11; -1 for a character that is no hexadecimal digit
//   ParseHexWord("0x1F00", word);       // the whole text is the number, at most 0xFFFF
//   ReadHexNumber("-0x10 rest", value); // the number the text begins with, as a C library scan reads it
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Value of a hexadecimal digit of either case, or -1.
int HexDigit(char c);

// Reads the hexadecimal digits that text begins with into value (modulo 2^32) and returns how many
// there were; value is left alone when there are none.
std::size_t ReadHexDigits(std::string_view text, uint32_t& value);

// The whole text as a 16-bit number: hexadecimal digits of either case, optionally after "0x" or "0X".
// False, with value left alone, for an empty text, any other character or a number above 0xFFFF.
bool ParseHexWord(std::string_view text, uint16_t& value);

// The number text begins with: an optional sign, "0x" or "0X" when a digit follows it, and hexadecimal
// digits up to the first other character. A minus gives the two's complement (modulo 2^32). False, with
// value left alone, when no digit comes first.
bool ReadHexNumber(std::string_view text, uint32_t& value);
