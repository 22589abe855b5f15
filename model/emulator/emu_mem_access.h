// The memory bus and the load/store, immediate and stack instructions.
//
// clMemAccess reads and writes the 64 KiB memory that its owner attaches (m_memory) and logs every
// access of the current instruction: kind "Rd"/"Wr", address, size 'B'/'W' and value. The owner empties
// the log with ClearLog before each instruction and reads the m_log... arrays afterwards. Addresses wrap
// at 16 bits; words are little-endian; a word write logs as two byte writes, low byte first.
#pragma once

#include <cstdint>
#include <cstdio>

#include "emu_assert.h"
#include "emu_core.h"

class clMemAccess {
public:
    static constexpr int kLogCapacity = 10;

    const char* m_logKind[kLogCapacity] = {};
    uint16_t m_logAddress[kLogCapacity] = {};
    char m_logSize[kLogCapacity] = {};
    uint16_t m_logValue[kLogCapacity] = {};
    int m_count = 0;
    // Not owned; the machine attaches its memory after construction.
    uint8_t* m_memory = nullptr;
    bool m_writeEnable = false;

    explicit clMemAccess(uint8_t* memory = nullptr) : m_memory(memory) {}

    uint16_t ReadByte(int address) {
        const uint16_t a = static_cast<uint16_t>(address);
        const uint16_t v = m_memory[a];
        Append("Rd", a, 'B', v);
        return v;
    }

    uint16_t ReadWord(int address) {
        const uint16_t a = static_cast<uint16_t>(address);
        const uint16_t w = static_cast<uint16_t>(m_memory[a] | (m_memory[static_cast<uint16_t>(a + 1)] << 8));
        Append("Rd", a, 'W', w);
        return w;
    }

    void WriteByte(int address, uint8_t value) {
        const uint16_t a = static_cast<uint16_t>(address);
        if (m_writeEnable) m_memory[a] = value;
        Append("Wr", a, 'B', value);
    }

    void WriteWord(int address, uint16_t value) {
        WriteByte(address, static_cast<uint8_t>(value & 0xFF));
        WriteByte(address + 1, static_cast<uint8_t>(value >> 8));
    }

    void ClearLog() { m_count = 0; }

    // One line per entry, for diagnostics.
    void PrintLog(std::FILE* out) const;

private:
    void Append(const char* kind, uint16_t address, char size, uint16_t value) {
        EMU_ASSERT(m_count < 10);
        m_logKind[m_count] = kind;
        m_logAddress[m_count] = address;
        m_logSize[m_count] = size;
        m_logValue[m_count] = value;
        ++m_count;
    }
};
