// Little-endian bytes of a machine-state file: clStateWriter appends them, clStateReader takes them back
// without ever reading past its end. A reader that runs short or meets a value out of range fails once
// and stays failed, its first reason kept, so a decoder can read a whole section and check once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// CRC-32 (the polynomial of zip and PNG) of bytes.
uint32_t StateChecksum(std::string_view bytes);

class clStateWriter {
public:
    void U8(uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    void U16(uint16_t value) { Put(value, 2); }
    void U32(uint32_t value) { Put(value, 4); }
    void I32(int32_t value) { Put(static_cast<uint32_t>(value), 4); }
    void I64(int64_t value) { Put(static_cast<uint64_t>(value), 8); }
    void Bytes(const uint8_t* bytes, std::size_t n) {
        m_bytes.append(reinterpret_cast<const char*>(bytes), n);
    }
    // Its length as a U32, then its bytes.
    void String(std::string_view text) {
        U32(static_cast<uint32_t>(text.size()));
        m_bytes.append(text);
    }
    const std::string& Result() const { return m_bytes; }
    std::string& Result() { return m_bytes; }

private:
    void Put(uint64_t value, int n) {
        for (int i = 0; i < n; ++i) m_bytes.push_back(static_cast<char>(value >> (8 * i)));
    }
    std::string m_bytes;
};

class clStateReader {
public:
    // The longest string a state holds: a path, a name, a condition or a trace text.
    static constexpr uint32_t kMaxString = 1u << 16;

    explicit clStateReader(std::string_view bytes) : m_bytes(bytes) {}

    uint8_t U8() { return static_cast<uint8_t>(Get(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Get(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Get(4)); }
    int32_t I32() { return static_cast<int32_t>(Get(4)); }
    int64_t I64() { return static_cast<int64_t>(Get(8)); }
    // A byte that must be 0 or 1.
    bool Bool();
    // n bytes, or nothing once short.
    std::string_view Bytes(std::size_t n);
    std::string String();
    // A count of records of at least recordSize bytes each; fails when the bytes left cannot hold them,
    // so that no count makes a decoder reserve more than the file could fill.
    uint32_t Count(std::size_t recordSize);

    // Fails with why (the first failure's reason is kept); always returns false.
    bool Fail(const std::string& why);
    bool Failed() const { return m_failed; }
    const std::string& Why() const { return m_why; }
    std::size_t Left() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_bytes.size(); }

private:
    uint64_t Get(int n);

    std::string_view m_bytes;
    std::size_t m_pos = 0;
    bool m_failed = false;
    std::string m_why;
};
