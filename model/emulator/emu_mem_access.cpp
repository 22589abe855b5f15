/*
 * Prints the bus log and turns opcode bytes into load, store, push, pop and immediate
 * instructions. Each constructor works out register, direction, width, cycle count and mnemonic
 * once, so the inline Emulate in the header and Disassemble here only read stored fields. The four
 * addressing modes share the helpers for opcode bits 3 and 2; push and pop take only the direction
 * test from them, the immediate load only the width test.
 */
#include "model/emulator/emu_mem_access.h"

#include "model/emulator/disassembler.h"

void clMemAccess::PrintLog(std::FILE* out) const {
    // A write prints the value put on the bus, even if m_writeEnable was off and memory kept its
    // old byte.
    for (int i = 0; i < m_count; ++i) {
        const clBusAccess& access = m_log[i];
        const char* format = access.m_word ? "        %s.%c [%04X] %04X\n" : "        %s.%c [%04X] %02X\n";
        std::fprintf(out, format, access.KindText(), access.SizeLetter(), access.m_address, access.m_value);
    }
}

namespace {

// Bit 3 of the opcode byte marks a store (or a push), bit 2 a byte access.
inline bool IsLoad(int byte1) {
    return (byte1 & 0x08) == 0;
}
inline bool IsByte(int byte1) {
    return (byte1 & 0x04) != 0;
}

// The four addressing modes' mnemonics, indexed by [load][byte].
const char* const kLoadStoreMnemonics[2][2] = {{"ST.W", "ST.B"}, {"LD.W", "LD.B"}};

inline const char* LoadStoreMnemonic(int byte1) {
    // The bools index as 0 or 1: 0x84 has bit 3 clear and bit 2 set, so it reads [1][1], "LD.B".
    return kLoadStoreMnemonics[IsLoad(byte1)][IsByte(byte1)];
}

inline int Cycles(int byte1, int wordCycles) {
    return IsByte(byte1) ? wordCycles - 1 : wordCycles;
}

}  // namespace

// Bit 0 picks the data register and bit 1 the pointer: 0x8E is a two-cycle byte store of R0
// through R3.
clDecodeIndirect::clDecodeIndirect(int byte1)
    : clDecodeLoadStore(byte1 & 1, IsLoad(byte1), IsByte(byte1), Cycles(byte1, 3)),
      m_addrReg(REG_R2 + ((byte1 >> 1) & 1)),
      m_mnemonic(LoadStoreMnemonic(byte1)) {}

void clDecodeIndirect::Disassemble(char* buffer, int size) const {
    // The destination is passed first, so a load and a store swap their operands.
    if (m_load)
        EMU_DisasmRegReg(buffer, size, FMT_LOAD_INDIRECT, m_mnemonic, m_reg, m_addrReg);
    else
        EMU_DisasmRegReg(buffer, size, FMT_STORE_INDIRECT, m_mnemonic, m_addrReg, m_reg);
}

clDecodePostInc::clDecodePostInc(int byte1)
    : clDecodeLoadStore(byte1 & 1, IsLoad(byte1), IsByte(byte1), Cycles(byte1, 3)),
      m_addrReg(REG_R2 + ((byte1 >> 1) & 1)),
      m_mnemonic(LoadStoreMnemonic(byte1)) {}

void clDecodePostInc::Disassemble(char* buffer, int size) const {
    if (m_load)
        EMU_DisasmRegReg(buffer, size, FMT_LOAD_POSTINC, m_mnemonic, m_reg, m_addrReg);
    else
        EMU_DisasmRegReg(buffer, size, FMT_STORE_POSTINC, m_mnemonic, m_addrReg, m_reg);
}

// The offset stays unsigned: 0xFF reaches 255 bytes above SP, not one below.
clDecodeStackRel::clDecodeStackRel(int byte1, int byte2)
    : clDecodeLoadStore(EMU_ExtractRA(byte1), IsLoad(byte1), IsByte(byte1), Cycles(byte1, 4)),
      m_offset(static_cast<uint16_t>(byte2 & 0xFF)),
      m_mnemonic(LoadStoreMnemonic(byte1)) {}

void clDecodeStackRel::Disassemble(char* buffer, int size) const {
    if (m_load)
        EMU_DisasmRegValue(buffer, size, FMT_LOAD_STACK, m_mnemonic, m_reg, m_offset);
    else
        EMU_DisasmValueReg(buffer, size, FMT_STORE_STACK, m_mnemonic, m_offset, m_reg);
}

// The low address byte comes first: byte2 0x34 and byte3 0x12 give 0x1234.
clDecodeAbsolute::clDecodeAbsolute(int byte1, int byte2, int byte3)
    : clDecodeLoadStore(EMU_ExtractRA(byte1), IsLoad(byte1), IsByte(byte1), Cycles(byte1, 5)),
      m_location(static_cast<uint16_t>(byte3 * 256 + byte2)),
      m_mnemonic(LoadStoreMnemonic(byte1)) {}

void clDecodeAbsolute::Disassemble(char* buffer, int size) const {
    if (m_load)
        EMU_DisasmRegValue(buffer, size, FMT_LOAD_ABSOLUTE, m_mnemonic, m_reg, m_location);
    else
        EMU_DisasmValueReg(buffer, size, FMT_STORE_ABSOLUTE, m_mnemonic, m_location, m_reg);
}

clDecodePushPop::clDecodePushPop(int byte1)
    : clDecodeLoadStore(EMU_ExtractRA(byte1), IsLoad(byte1), false, 3), m_mnemonic(m_load ? "POP" : "PUSH") {
    // 0xC4 and 0xCC move the PS byte.
    if (byte1 == 0xC4 || byte1 == 0xCC) {
        // The base was built as a word access; m_byte makes Size() 1, so SP moves by one byte
        // instead of two.
        m_reg = REG_PS;
        m_byte = true;
        m_cycles = 2;
    }
}

void clDecodePushPop::Disassemble(char* buffer, int size) const {
    EMU_DisasmReg(buffer, size, FMT_REG, m_mnemonic, m_reg);
}

// The later initializers read m_byte, so it must stay declared before them; the byte form ignores
// byte3.
clDecodeImmediate::clDecodeImmediate(int byte1, int byte2, int byte3)
    : m_byte(IsByte(byte1)),
      m_reg(EMU_ExtractRA(byte1)),
      m_value(static_cast<uint16_t>(m_byte ? byte2 : byte3 * 256 + byte2)),
      m_mnemonic(m_byte ? "LD.B" : "LD.W"),
      m_cycles(m_byte ? 2 : 3) {}

void clDecodeImmediate::Disassemble(char* buffer, int size) const {
    EMU_DisasmRegValue(buffer, size, m_byte ? FMT_REG_IMM_BYTE : FMT_REG_IMM_WORD, m_mnemonic, m_reg,
                       m_value);
}
