/*
 * Streams the image record by record, adding up each record's bytes as they are written so that
 * its checksum can follow.
 */
#include "hexwriter.h"

namespace {

constexpr int kMemorySize = 0x10000;
constexpr int kBytesPerRecord = 16;
constexpr char kDigits[] = "0123456789ABCDEF";

void PutByte(std::ostream& out, int byte, int& sum) {
    out.put(kDigits[(byte >> 4) & 0xF]);
    out.put(kDigits[byte & 0xF]);
    sum += byte;
}

}  // namespace

// Reads all 65536 bytes from memory onwards.
void WriteIntelHex(const uint8_t* memory, std::ostream& out) {
    for (int address = 0; address < kMemorySize; address += kBytesPerRecord) {
        int sum = 0;
        out.put(':');
        PutByte(out, kBytesPerRecord, sum);
        PutByte(out, address >> 8, sum);
        PutByte(out, address & 0xFF, sum);
        PutByte(out, 0x00, sum);
        for (int i = 0; i < kBytesPerRecord; ++i) PutByte(out, memory[address + i], sum);
        int unused = 0;
        // The checksum brings the record's sum to 0 modulo 256: a sum of 0x10 gives 0xF0. The
        // outer mask turns 0x100 into 0.
        PutByte(out, (0x100 - (sum & 0xFF)) & 0xFF, unused);
        out.put('\n');
    }
    out << ":00000001FF\n";
}
