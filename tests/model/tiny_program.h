// A bare machine for tests written as tiny programs.
//
// Put the instruction bytes at an address with Load (which also points PC there), set registers and
// memory, then Step: it decodes at PC as the machine does, empties the bus log and executes. Log() gives
// the bus log as one line ("Wr.B [0FFE] 34, Wr.B [0FFF] 12") and Flags() PS as letters, so a failing
// expectation shows what differs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_core.h"
#include "model/emulator/emu_mem_access.h"
#include "tests/model/instruction_test_support.h"

namespace tiny {

// Flag letters and instruction texts as the per-family tests show them.
using ::Flags;
using ::Text;

// The PS flags by their letters, for the tables of cases.
inline constexpr uint16_t I = PS_I, N = PS_N, Z = PS_Z, V = PS_V, X = PS_X, C = PS_C;

struct Program : TinyMachine {
    // The instruction of the last Step, kept so that its cycles and text can be checked.
    std::unique_ptr<clDecode> last;

    void Load(uint16_t address, std::initializer_list<uint8_t> bytes) {
        Poke(address, bytes);
        regs[REG_PC] = address;
    }

    void Poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) memory[address++] = b;
    }

    clDecode& Step() {
        last = DecodeInstruction(memory.data(), regs[REG_PC]);
        bus.ClearLog();
        last->Execute(regs, bus);
        return *last;
    }

    std::string Log() const {
        std::string text;
        for (int i = 0; i < bus.m_count; ++i) {
            const clBusAccess& access = bus.m_log[i];
            char entry[32];
            std::snprintf(entry, sizeof entry, access.m_word ? "%s.%c [%04X] %04X" : "%s.%c [%04X] %02X",
                          access.KindText(), access.SizeLetter(), access.m_address, access.m_value);
            if (i > 0) text += ", ";
            text += entry;
        }
        return text;
    }
};

}  // namespace tiny
