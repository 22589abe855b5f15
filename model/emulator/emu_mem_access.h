// The memory bus and the load/store, immediate and stack instructions.
//
// clMemAccess reads and writes the 64 KiB memory that its owner attaches (m_memory) and logs every
// access of the current instruction as a clBusAccess: kind, address, size and value, and for a write the
// byte it overwrote. The owner empties the log with ClearLog before each instruction and reads m_log
// afterwards; it may point the log at room of its own (LogInto), where the entries are wanted anyway.
// Addresses wrap at 16 bits; words are little-endian; a word write logs as two byte writes, low byte first.
// The load/store classes below do their access in clDecodeLoadStore::Emulate and ask each addressing
// mode only for EffectiveAddress, which also applies a post-increment or a stack-pointer change.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/emulator/emu_assert.h"
#include "model/emulator/emu_core.h"

enum class clAccessKind : uint8_t { Read, Write };

// One logged access, as the bus log, the trace ring and the history keep it.
struct clBusAccess {
    uint16_t m_address;
    // The value read or written: a word for a word read, else a byte.
    uint16_t m_value;
    // Write: the byte it overwrote, which undoing it puts back.
    uint8_t m_old;
    clAccessKind m_kind;
    // A word read; writes are logged a byte at a time.
    bool m_word;

    bool IsWrite() const { return m_kind == clAccessKind::Write; }
    // The kind as every text of the log shows it.
    const char* KindText() const { return IsWrite() ? "Wr" : "Rd"; }
    char SizeLetter() const { return m_word ? 'W' : 'B'; }
};

class clMemAccess {
public:
    static constexpr int kLogCapacity = 10;

    // kLogCapacity entries: the bus's own, or the room given to LogInto.
    clBusAccess* m_log = m_ownLog;
    int m_count = 0;
    // Not owned; the machine attaches its memory after construction.
    uint8_t* m_memory = nullptr;
    bool m_writeEnable = false;

    explicit clMemAccess(uint8_t* memory = nullptr) : m_memory(memory) {}
    // The log points into the object itself.
    clMemAccess(const clMemAccess&) = delete;
    clMemAccess& operator=(const clMemAccess&) = delete;

    EMU_HOT_INLINE uint16_t ReadByte(int address) {
        const uint16_t a = static_cast<uint16_t>(address);
        const uint16_t v = m_memory[a];
        Append({a, v, 0, clAccessKind::Read, false});
        return v;
    }

    EMU_HOT_INLINE uint16_t ReadWord(int address) {
        const uint16_t a = static_cast<uint16_t>(address);
        const uint16_t w = static_cast<uint16_t>(m_memory[a] | (m_memory[static_cast<uint16_t>(a + 1)] << 8));
        Append({a, w, 0, clAccessKind::Read, true});
        return w;
    }

    EMU_HOT_INLINE void WriteByte(int address, uint8_t value) {
        const uint16_t a = static_cast<uint16_t>(address);
        const uint8_t old = m_memory[a];
        if (m_writeEnable) m_memory[a] = value;
        Append({a, value, old, clAccessKind::Write, false});
    }

    EMU_HOT_INLINE void WriteWord(int address, uint16_t value) {
        WriteByte(address, static_cast<uint8_t>(value & 0xFF));
        WriteByte(address + 1, static_cast<uint8_t>(value >> 8));
    }

    void ClearLog() { m_count = 0; }
    // Empties the log and keeps the next entries in room (kLogCapacity entries, not owned), which must
    // outlive their reading.
    void LogInto(clBusAccess* room) {
        m_log = room;
        m_count = 0;
    }

    // One line per entry, for diagnostics.
    void PrintLog(std::FILE* out) const;

private:
    clBusAccess m_ownLog[kLogCapacity] = {};

    EMU_HOT_INLINE void Append(const clBusAccess& access) {
        EMU_ASSERT(m_count < 10);
        m_log[m_count++] = access;
    }
};

// A load or store of R0-R3 (or PS, for PUSH PS and POP PS) at an address the addressing mode Mode
// computes. Sets N and Z from the register and clears V and C after every access except those of PS.
// Mode is the final class, so a step's call of Emulate reaches its EffectiveAddress directly.
template <class Mode>
class clDecodeLoadStore : public clDecode {
public:
    EMU_HOT_INLINE void Emulate(clRegisterFile& regs, clMemAccess& bus) final;
    int NumCycles() const final { return m_cycles; }

protected:
    clDecodeLoadStore(int reg, bool load, bool byte, int cycles)
        : m_reg(reg), m_load(load), m_byte(byte), m_cycles(cycles) {}
    int Size() const { return m_byte ? 1 : 2; }

    int m_reg;
    bool m_load;
    bool m_byte;
    int m_cycles;
};

// LD/ST through R2 or R3 (0x80-0x8F).
class clDecodeIndirect final : public clDecodeLoadStore<clDecodeIndirect> {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeIndirect; }
    explicit clDecodeIndirect(int byte1);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    uint16_t EffectiveAddress(clRegisterFile& regs) { return regs[m_addrReg]; }

private:
    int m_addrReg;
    const char* m_mnemonic;
};

// LD/ST through R2 or R3, which then advances by the access size (0x90-0x9F).
class clDecodePostInc final : public clDecodeLoadStore<clDecodePostInc> {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodePostInc; }
    explicit clDecodePostInc(int byte1);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    uint16_t EffectiveAddress(clRegisterFile& regs);

private:
    int m_addrReg;
    const char* m_mnemonic;
};

// LD/ST at SP plus an unsigned byte offset (0xA0-0xAF).
class clDecodeStackRel final : public clDecodeLoadStore<clDecodeStackRel> {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeStackRel; }
    clDecodeStackRel(int byte1, int byte2);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 2; }
    void Disassemble(char* buffer, int size) const override;
    uint16_t EffectiveAddress(clRegisterFile& regs) { return static_cast<uint16_t>(regs[REG_SP] + m_offset); }

private:
    uint16_t m_offset;
    const char* m_mnemonic;
};

// LD/ST at a 16-bit address (0xB0-0xBF).
class clDecodeAbsolute final : public clDecodeLoadStore<clDecodeAbsolute> {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeAbsolute; }
    clDecodeAbsolute(int byte1, int byte2, int byte3);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 3; }
    void Disassemble(char* buffer, int size) const override;
    uint16_t EffectiveAddress(clRegisterFile&) { return m_location; }

private:
    uint16_t m_location;
    const char* m_mnemonic;
};

// POP (0xC0-0xC4) and PUSH (0xC8-0xCC) of a word register or of the PS byte; SP points at the last item.
class clDecodePushPop final : public clDecodeLoadStore<clDecodePushPop> {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodePushPop; }
    explicit clDecodePushPop(int byte1);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return 1; }
    void Disassemble(char* buffer, int size) const override;
    uint16_t EffectiveAddress(clRegisterFile& regs);

private:
    const char* m_mnemonic;
};

// LD.W and LD.B of an immediate value (0xD0-0xD7); no memory access.
class clDecodeImmediate final : public clDecode {
public:
    clInstrKind Kind() const override { return clInstrKind::clDecodeImmediate; }
    clDecodeImmediate(int byte1, int byte2, int byte3);
    const char* Mnemonic() const override { return m_mnemonic; }
    int NumBytes() const override { return m_byte ? 2 : 3; }
    void Disassemble(char* buffer, int size) const override;
    void Emulate(clRegisterFile& regs, clMemAccess& bus) override;
    int NumCycles() const override { return m_cycles; }

private:
    bool m_byte;
    int m_reg;
    uint16_t m_value;
    const char* m_mnemonic;
    int m_cycles;
};

// Emulate (and what it asks of the addressing modes) is defined here, inline, because a run calls it directly
// for every instruction (emu_dispatch.h).

template <class Mode>
EMU_HOT_INLINE void clDecodeLoadStore<Mode>::Emulate(clRegisterFile& regs, clMemAccess& bus) {
    const uint16_t address = static_cast<Mode&>(*this).EffectiveAddress(regs);
    if (m_load) {
        uint16_t v = m_byte ? bus.ReadByte(address) : bus.ReadWord(address);
        if (m_reg == REG_PS) v &= 0xFF;
        regs[m_reg] = v;
    } else if (m_byte) {
        bus.WriteByte(address, static_cast<uint8_t>(regs[m_reg] & 0xFF));
    } else {
        bus.WriteWord(address, regs[m_reg]);
    }
    // POP PS replaces the flags and PUSH PS leaves them alone.
    if (m_reg != REG_PS) EMU_SetLogicFlags(regs[REG_PS], regs[m_reg]);
}

EMU_HOT_INLINE uint16_t clDecodePostInc::EffectiveAddress(clRegisterFile& regs) {
    const uint16_t address = regs[m_addrReg];
    regs[m_addrReg] = static_cast<uint16_t>(address + Size());
    return address;
}

EMU_HOT_INLINE uint16_t clDecodePushPop::EffectiveAddress(clRegisterFile& regs) {
    uint16_t& sp = regs[REG_SP];
    if (m_load) {
        const uint16_t address = sp;
        sp = static_cast<uint16_t>(sp + Size());
        return address;
    }
    sp = static_cast<uint16_t>(sp - Size());
    return sp;
}

inline void clDecodeImmediate::Emulate(clRegisterFile& regs, clMemAccess&) {
    regs[m_reg] = m_value;
    EMU_SetLogicFlags(regs[REG_PS], m_value);
}
