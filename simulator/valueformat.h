// One value in every number format the views offer, and the tooltip texts built from them: a heading
// (an address with its label, a register name), one line per format, and for memory the word there.
//   FormatValue(0xFF, 8, ValueFormat::Signed)    // "-1"
//   MemoryTooltip(*Machine(), 0xA005)            // "A005 count\nHexadecimal: 2A\n...\nWord: 012A"
#pragma once

#include <QString>
#include <cstdint>

class clSimulator;

enum class ValueFormat { Hexadecimal, Unsigned, Signed, Binary, Character };

// value of width bits (8 or 16): "00AF" or "AF", "175", "-81", "0000 0000 1010 1111", "'a'" (a character
// for each byte, high byte first; "-" for a byte that prints nothing).
QString FormatValue(uint16_t value, int bits, ValueFormat format);
// heading, then a line "Name: text" for each format.
QString ValueTooltip(const QString& heading, uint16_t value, int bits);
// An address in four hexadecimal digits followed by the program's name for it, if any: "A005 count".
QString AddressHeading(const clSimulator& machine, uint16_t address);
// The byte at address: its heading, its formats and the little-endian word that starts there.
QString MemoryTooltip(const clSimulator& machine, uint16_t address);
