// Intel HEX output of assembled bytes.
//
// WriteIntelHex turns the chunks of an assembly (address order, no overlaps) into data records of at
// most 16 bytes, each within one run of consecutive addresses, followed by the end record. Every line
// ends in a line feed; hexadecimal digits are upper case.
#pragma once

#include <string>
#include <vector>

#include "assembler.h"

std::string WriteIntelHex(const std::vector<clAsmChunk>& chunks);
