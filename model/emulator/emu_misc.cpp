/*
 * Decoding and disassembly of the no-operation, multiply, divide and square root instructions,
 * plus the divide's trap path. Emulate in the header calls DivideByZero before it has changed any
 * register, and then returns at once.
 */
#include "model/emulator/emu_misc.h"

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_assert.h"
#include "model/emulator/emu_change_pc.h"

namespace {
constexpr int kOpcodeNopX = 0xC5;
constexpr int kOpcodeNop = 0xFF;
// Vector of the division-by-zero trap.
constexpr int kDivideByZeroTrap = 1;
}  // namespace

clDecodeNOP::clDecodeNOP(int byte1) : m_mnemonic(byte1 == kOpcodeNopX ? "NOP_x" : "NOP") {
    EMU_ASSERT((byte1 == kOpcodeNopX) || (byte1 == kOpcodeNop));
}

void clDecodeNOP::Disassemble(char* buffer, int size) const {
    EMU_Disasm(buffer, size, FMT_NONE, m_mnemonic);
}

clDecodeMUL::clDecodeMUL(int byte1)
    : m_signed((byte1 & 1) != 0), m_mnemonic(m_signed ? "MULS" : "MULU"), m_cycles(m_signed ? 19 : 18) {}

void clDecodeMUL::Disassemble(char* buffer, int size) const {
    EMU_Disasm(buffer, size, FMT_NONE, m_mnemonic);
}

clDecodeDIV::clDecodeDIV(int byte1)
    : m_signed((byte1 & 1) != 0), m_mnemonic(m_signed ? "DIV.S" : "DIV.U"), m_cycles(m_signed ? 19 : 18) {}

void clDecodeDIV::Disassemble(char* buffer, int size) const {
    EMU_Disasm(buffer, size, FMT_NONE, m_mnemonic);
}

void clDecodeDIV::DivideByZero(clRegisterFile& regs, clMemAccess& bus) {
    // Emulate skips kKeptFlags on this path, so only C and V are cleared here, before the trap
    // instruction runs on PS.
    regs[REG_PS] &= ~(PS_C | PS_V);
    clDecodeTRAP trap(OPCODE_TRAP, kDivideByZeroTrap);
    trap.Emulate(regs, bus);
    // Replaces the 18 or 19 set at construction; a later execution with a non-zero divisor sets it
    // again.
    m_cycles = trap.NumCycles() + 1;
}

clDecodeSqrt::clDecodeSqrt(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_SQRT);
}

void clDecodeSqrt::Disassemble(char* buffer, int size) const {
    EMU_Disasm(buffer, size, FMT_NONE, Mnemonic());
}
