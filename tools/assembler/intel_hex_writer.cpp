// Intel HEX records: ":" count address type data checksum, the checksum making the bytes sum to 0.
#include "tools/assembler/intel_hex_writer.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kRecordBytes = 16;

void AppendRecord(std::string& out, uint16_t address, uint8_t type, const uint8_t* data, size_t count) {
    char text[16];
    // The checksum covers the count, both address bytes, the type and the data, so the address is
    // added as two separate bytes.
    unsigned sum = static_cast<unsigned>(count) + (address >> 8) + (address & 0xFF) + type;
    std::snprintf(text, sizeof text, ":%02X%04X%02X", static_cast<unsigned>(count), address, type);
    out += text;
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "%02X", data[i]);
        out += text;
        sum += data[i];
    }
    // The outer mask matters when the low byte of sum is 0: 0x100 would otherwise print as three
    // digits. The end record sums to 1, giving FF.
    std::snprintf(text, sizeof text, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    out += text;
}

void AppendRun(std::string& out, uint16_t address, std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); i += kRecordBytes) {
        // The last record takes what is left: 20 bytes at 0x0200 become 16 at 0x0200 and 4 at
        // 0x0210.
        const size_t count = std::min(kRecordBytes, bytes.size() - i);
        AppendRecord(out, static_cast<uint16_t>(address + i), 0x00, bytes.data() + i, count);
    }
}

void AppendEndRecord(std::string& out) {
    AppendRecord(out, 0x0000, 0x01, nullptr, 0);
}

}  // namespace

std::string WriteIntelHex(const std::vector<clAsmChunk>& chunks) {
    std::string out;
    for (const clAsmChunk& chunk : chunks) AppendRun(out, chunk.m_address, chunk.m_bytes);
    AppendEndRecord(out);
    return out;
}

std::string WriteIntelHex(uint16_t address, std::span<const uint8_t> bytes) {
    std::string out;
    // A full record takes 12 characters besides its data digits, line feed included; the 2 extra
    // records allow for a partial one and the end record.
    out.reserve((bytes.size() / kRecordBytes + 2) * (12 + 2 * kRecordBytes));
    AppendRun(out, address, bytes);
    AppendEndRecord(out);
    return out;
}
