/*
 * Computes the checksum of a state file and takes values out of its bytes. The reads that find too
 * few bytes go through Fail, after which the reader stands still and hands out zeros or empty
 * texts, so callers may test Failed once at the end.
 */
#include "simulator/machine/cl_state_bytes.h"

#include <array>

namespace {

// Entry n is what byte n becomes after eight shift steps, so StateChecksum handles a byte with one
// lookup.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t StateChecksum(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) crc = kCrcTable[(crc ^ static_cast<uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool clStateReader::Fail(const std::string& why) {
    if (!m_failed) {
        m_failed = true;
        m_why = why;
    }
    return false;
}

uint64_t clStateReader::Get(int n) {
    if (m_failed || Left() < static_cast<std::size_t>(n)) {
        Fail("it ends in the middle of a section");
        return 0;
    }
    uint64_t value = 0;
    // The lowest byte comes first: 34 12 in hexadecimal gives 0x1234.
    for (int i = 0; i < n; ++i) value |= uint64_t{static_cast<uint8_t>(m_bytes[m_pos + i])} << (8 * i);
    m_pos += static_cast<std::size_t>(n);
    return value;
}

bool clStateReader::Bool() {
    const uint8_t value = U8();
    if (value > 1) Fail("a yes-or-no byte holds " + std::to_string(value));
    return value == 1;
}

std::string_view clStateReader::Bytes(std::size_t n) {
    if (m_failed || Left() < n) {
        Fail("it ends in the middle of a section");
        return {};
    }
    const std::string_view bytes = m_bytes.substr(m_pos, n);
    m_pos += n;
    return bytes;
}

std::string clStateReader::String() {
    const uint32_t length = U32();
    if (length > kMaxString) {
        Fail("a text of " + std::to_string(length) + " bytes is longer than any the program writes");
        return {};
    }
    return std::string(Bytes(length));
}

uint32_t clStateReader::Count(std::size_t recordSize) {
    const uint32_t count = U32();
    // Dividing avoids a product that could overflow. With 25 bytes left and records of 10, a count
    // of 2 passes and 3 fails.
    if (!m_failed && count > Left() / recordSize) {
        Fail("it counts " + std::to_string(count) + " records where there is room for " +
             std::to_string(Left() / recordSize));
        return 0;
    }
    return m_failed ? 0 : count;
}
