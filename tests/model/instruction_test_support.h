// Helpers for running instructions as tiny programs in tests.
//
// A RegCase row builds one instruction from its bytes (Make<clDecodeADD, 0x45>), loads R0-R3, SP and PS,
// executes it at 0x0100 and expects the registers, PS and PC after it; flags are compared as letters
// (Flags) so a failure names the flags. AssertPattern turns an assertion text into a death-test regex.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/emulator/emu_core.h"
#include "model/emulator/emu_mem_access.h"
#include "tests/support/decoded_text.h"

template <class T, int... bytes>
std::unique_ptr<clDecode> Make() {
    return std::make_unique<T>(bytes...);
}

// PS as its flag letters, bit 0 first, '-' for a clear flag; a set high byte shows as "+hi".
inline std::string Flags(uint16_t ps) {
    std::string s = "INZVXCDU";
    for (int bit = 0; bit < 8; ++bit)
        if (!(ps & (1 << bit))) s[bit] = '-';
    if (ps & 0xFF00) s += "+hi";
    return s;
}

// The assertion message quotes the condition; escape it for the death-test regex.
inline std::string AssertPattern(const std::string& condition) {
    std::string pattern;
    for (char c : condition) {
        if (std::string("()[]{}|*+?.^$\\").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    return "Assertion failed: " + pattern;
}

// Register file, memory and bus of a bare machine.
struct TinyMachine {
    clRegisterFile regs;
    std::vector<uint8_t> memory = std::vector<uint8_t>(65536);
    clMemAccess bus{memory.data()};

    TinyMachine() { bus.m_writeEnable = true; }
};

// Registers R0, R1, R2, R3, SP in this order.
using Five = std::array<uint16_t, 5>;

struct RegCase {
    const char* what;
    std::unique_ptr<clDecode> (*make)();
    Five in;
    uint16_t psIn;
    Five out;
    uint16_t psOut;
};

inline void CheckCase(const RegCase& c) {
    SCOPED_TRACE(c.what);
    TinyMachine m;
    for (int i = 0; i < 5; ++i) m.regs[i] = c.in[i];
    m.regs[REG_PS] = c.psIn;
    m.regs[REG_PC] = 0x0100;
    const auto instruction = c.make();
    instruction->Execute(m.regs, m.bus);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.regs[i], c.out[i]) << "register " << i;
    EXPECT_EQ(Flags(m.regs[REG_PS]), Flags(c.psOut));
    EXPECT_EQ(m.regs[REG_PC], 0x0100 + instruction->NumBytes());
    EXPECT_EQ(m.bus.m_count, 0) << "no memory access expected";
}
