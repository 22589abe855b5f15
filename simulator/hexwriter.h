// Writing a whole 64 KiB memory image as Intel HEX text: 4096 data records of 16 bytes, addresses
// 0x0000 upwards, then the end record. The loader reads it back byte for byte.
#pragma once

#include <cstdint>
#include <ostream>

void WriteIntelHex(const uint8_t* memory, std::ostream& out);
