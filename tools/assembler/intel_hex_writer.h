// Intel HEX output, for the assembler's chunks and for a whole memory image alike.
//
// Both forms write data records of at most 16 bytes, each within one run of consecutive addresses, in
// the order given, followed by the end record. Every line ends in a line feed; hexadecimal digits are
// upper case. The chunks of an assembly come in address order without overlaps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/assembler/assembler.h"

std::string WriteIntelHex(const std::vector<clAsmChunk>& chunks);
// The bytes as one run from address upwards.
std::string WriteIntelHex(uint16_t address, std::span<const uint8_t> bytes);
