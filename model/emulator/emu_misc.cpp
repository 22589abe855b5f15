#include "model/emulator/emu_misc.h"

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_assert.h"
#include "model/emulator/emu_change_pc.h"

namespace {
constexpr int kOpcodeNopX = 0xC5;
constexpr int kOpcodeNop = 0xFF;
// What multiply, divide and square root leave of PS: I, D and U.
constexpr uint16_t kKeptFlags = PS_I | PS_D | PS_U;
// Vector of the division-by-zero trap.
constexpr int kDivideByZeroTrap = 1;
}  // namespace

clDecodeNOP::clDecodeNOP(int byte1) : m_mnemonic(byte1 == kOpcodeNopX ? "NOP_x" : "NOP") {
    EMU_ASSERT((byte1 == kOpcodeNopX) || (byte1 == kOpcodeNop));
}

void clDecodeNOP::Disassemble(char* buffer, int size) const {
    EMU_Disasm(buffer, size, FMT_NONE, m_mnemonic);
}

void clDecodeNOP::Emulate(clRegisterFile&, clMemAccess&) {}

clDecodeMUL::clDecodeMUL(int byte1)
    : m_signed((byte1 & 1) != 0), m_mnemonic(m_signed ? "MULS" : "MULU"), m_cycles(m_signed ? 19 : 18) {}

void clDecodeMUL::Disassemble(char* buffer, int size) const {
    EMU_Disasm(buffer, size, FMT_NONE, m_mnemonic);
}

void clDecodeMUL::Emulate(clRegisterFile& regs, clMemAccess&) {
    const uint16_t a = regs[REG_R0], b = regs[REG_R1];
    uint32_t product;
    if (m_signed) {
        product = static_cast<uint32_t>(int32_t{static_cast<int16_t>(a)} * int32_t{static_cast<int16_t>(b)});
        // How far the high word of the unsigned product exceeds that of the signed one.
        regs[REG_R0] = static_cast<uint16_t>(((a & 0x8000) ? b : 0) + ((b & 0x8000) ? a : 0));
    } else {
        product = uint32_t{a} * uint32_t{b};
    }
    regs[REG_R2] = static_cast<uint16_t>(product);
    regs[REG_R3] = static_cast<uint16_t>(product >> 16);
    regs[REG_PS] &= kKeptFlags;
}

clDecodeDIV::clDecodeDIV(int byte1)
    : m_signed((byte1 & 1) != 0), m_mnemonic(m_signed ? "DIV.S" : "DIV.U"), m_cycles(m_signed ? 19 : 18) {}

void clDecodeDIV::Disassemble(char* buffer, int size) const {
    EMU_Disasm(buffer, size, FMT_NONE, m_mnemonic);
}

void clDecodeDIV::Emulate(clRegisterFile& regs, clMemAccess& bus) {
    const uint16_t dividend = regs[REG_R0], divisor = regs[REG_R1];
    if (divisor == 0) {
        regs[REG_PS] &= ~(PS_C | PS_V);
        clDecodeTRAP trap(OPCODE_TRAP, kDivideByZeroTrap);
        trap.Emulate(regs, bus);
        m_cycles = trap.NumCycles() + 1;
        return;
    }
    if (!m_signed) {
        m_cycles = 18;
        regs[REG_R2] = dividend / divisor;
        regs[REG_R3] = dividend % divisor;
    } else {
        m_cycles = 19;
        const int a = static_cast<int16_t>(dividend), b = static_cast<int16_t>(divisor);
        const int absA = a < 0 ? -a : a, absB = b < 0 ? -b : b;
        int q = absA / absB;
        // With D set, a negative dividend rounds the quotient away from zero so the remainder is positive.
        if ((regs[REG_PS] & PS_D) && a < 0 && absB * q != absA) ++q;
        if ((a < 0) != (b < 0)) q = -q;
        regs[REG_R1] = static_cast<uint16_t>(absB);
        regs[REG_R2] = static_cast<uint16_t>(q);
        regs[REG_R3] = static_cast<uint16_t>(a - b * q);
    }
    regs[REG_PS] &= kKeptFlags;
}

clDecodeSqrt::clDecodeSqrt(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_SQRT);
}

void clDecodeSqrt::Disassemble(char* buffer, int size) const {
    EMU_Disasm(buffer, size, FMT_NONE, Mnemonic());
}

// Digit-by-digit integer square root: exact for every 16-bit value, and leaves the remainder behind.
void clDecodeSqrt::Emulate(clRegisterFile& regs, clMemAccess&) {
    unsigned rest = regs[REG_R1], root = 0;
    for (unsigned bit = 1u << 14; bit != 0; bit >>= 2) {
        if (rest >= root + bit) {
            rest -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    regs[REG_R0] = static_cast<uint16_t>(root);
    regs[REG_R1] = static_cast<uint16_t>(rest);
    regs[REG_R3] = 0;
    regs[REG_PS] &= kKeptFlags;
}
