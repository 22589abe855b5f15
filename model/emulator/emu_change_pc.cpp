/*
 * Builds the program-flow instructions from their bytes, turns them into text and runs the two
 * that handle a trap frame. Constructors fix destinations, displacements and condition masks once,
 * so later calls only read them. RETI pops exactly the frame that TRAP pushes, so their layouts
 * must change together. A conditional branch takes both its name and its test from one table.
 */
#include "model/emulator/emu_change_pc.h"

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_assert.h"
#include "model/emulator/emu_mem_access.h"

// The low byte comes first: byte2 0x34 and byte3 0x12 give 0x1234.
clDecodeJMP_ABS::clDecodeJMP_ABS(int, int byte2, int byte3)
    : m_destination(static_cast<uint16_t>(byte3 * 256 + byte2)) {}

void clDecodeJMP_ABS::Disassemble(char* buffer, int size) const {
    EMU_DisasmValue(buffer, size, FMT_ADDRESS, Mnemonic(), m_destination);
}

clDecodeJMP_R0::clDecodeJMP_R0(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_JMP_R0);
}

void clDecodeJMP_R0::Disassemble(char* buffer, int size) const {
    EMU_DisasmReg(buffer, size, FMT_REG_INDIRECT, Mnemonic(), REG_R0);
}

clDecodeJSR_ABS::clDecodeJSR_ABS(int byte1, int byte2, int byte3) : m_destination(byte3 * 256 + byte2) {
    EMU_ASSERT(byte1 == OPCODE_JSR_ABS);
}

void clDecodeJSR_ABS::Disassemble(char* buffer, int size) const {
    EMU_DisasmValue(buffer, size, FMT_ADDRESS, Mnemonic(), m_destination);
}

clDecodeJSR_R0::clDecodeJSR_R0(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_JSR_R0);
}

void clDecodeJSR_R0::Disassemble(char* buffer, int size) const {
    EMU_DisasmReg(buffer, size, FMT_REG_INDIRECT, Mnemonic(), REG_R0);
}

clDecodeRET::clDecodeRET(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_RET);
}

void clDecodeRET::Disassemble(char* buffer, int size) const {
    EMU_Disasm(buffer, size, FMT_NONE, Mnemonic());
}

clDecodeRETI::clDecodeRETI(int byte1) {
    EMU_ASSERT(byte1 == OPCODE_RETI);
}

void clDecodeRETI::Disassemble(char* buffer, int size) const {
    EMU_Disasm(buffer, size, FMT_NONE, Mnemonic());
}

// Unwinds the frame of clDecodeTRAP: with SP at 0x1000, the PS byte is read there, the return
// address at 0x1001, and SP ends at 0x1003.
void clDecodeRETI::Emulate(clRegisterFile& regs, clMemAccess& bus) {
    const uint16_t sp = regs[REG_SP];
    regs[REG_PS] = bus.ReadByte(sp) & 0xFF;
    regs[REG_PC] = bus.ReadWord(sp + 1);
    regs[REG_SP] = static_cast<uint16_t>(sp + 3);
}

// The displacement is signed and counts from the end of the two-byte branch: 0xFE is -2, so the
// target is the branch itself. Emulate reaches the same address because PC has already advanced by
// 2.
clDecodeBranch::clDecodeBranch(int displacementByte, uint16_t address)
    : m_displacement(static_cast<int16_t>(static_cast<int8_t>(displacementByte & 0xFF))),
      m_target(static_cast<uint16_t>(address + 2 + m_displacement)) {}

void clDecodeBranch::Disassemble(char* buffer, int size) const {
    EMU_DisasmValue(buffer, size, FMT_ADDRESS, Mnemonic(), m_target);
}

namespace {

// The flags a branch condition looks at.
struct Flags {
    bool n, z, v, c, u;
};

struct BranchCondition {
    const char* mnemonic;
    bool (*met)(Flags f);
};

// Indexed by the condition code, bits 3-0 of the opcode byte. Each odd code negates the even one before it.
const BranchCondition kBranchConditions[16] = {
    {"BUC", [](Flags f) { return !f.u; }},
    {"BUS", [](Flags f) { return f.u; }},
    {"BHI", [](Flags f) { return !f.c && !f.z; }},
    {"BLS", [](Flags f) { return f.c || f.z; }},
    {"BCC", [](Flags f) { return !f.c; }},
    {"BCS", [](Flags f) { return f.c; }},
    {"BNE", [](Flags f) { return !f.z; }},
    {"BEQ", [](Flags f) { return f.z; }},
    {"BVC", [](Flags f) { return !f.v; }},
    {"BVS", [](Flags f) { return f.v; }},
    {"BPL", [](Flags f) { return !f.n; }},
    {"BMI", [](Flags f) { return f.n; }},
    {"BGE", [](Flags f) { return f.n == f.v; }},
    {"BLT", [](Flags f) { return f.n != f.v; }},
    {"BGT", [](Flags f) { return !f.z && f.n == f.v; }},
    {"BLE", [](Flags f) { return f.z || f.n != f.v; }},
};

}  // namespace

namespace {

// Bit i set: the condition holds for flag combination i (clDecodeBcc::FlagIndex).
uint32_t MetMask(int condition) {
    // Testing all 32 flag combinations up front leaves ConditionMet a shift and a mask. BEQ holds
    // wherever bit 1 of i is set, giving 0xCCCCCCCC.
    uint32_t mask = 0;
    for (int i = 0; i < 32; ++i) {
        // The order N, Z, V, C, U must match both the Flags members and FlagIndex.
        const Flags flags{(i & 1) != 0, (i & 2) != 0, (i & 4) != 0, (i & 8) != 0, (i & 16) != 0};
        if (kBranchConditions[condition].met(flags)) mask |= 1u << i;
    }
    return mask;
}

}  // namespace

// Members initialise in declaration order, so m_condition must stay declared before the two
// members that use it as an index.
clDecodeBcc::clDecodeBcc(int byte1, int byte2, uint16_t address)
    : clDecodeBranch(byte2, address),
      m_condition(byte1 & 0x0F),
      m_mnemonic(kBranchConditions[m_condition].mnemonic),
      m_metMask(MetMask(m_condition)) {}

clDecodeTRAP::clDecodeTRAP(int byte1, int number) : m_number(number & 0x0F) {
    EMU_ASSERT(byte1 == OPCODE_TRAP);
}

void clDecodeTRAP::Disassemble(char* buffer, int size) const {
    EMU_DisasmValue(buffer, size, FMT_NUMBER, Mnemonic(), m_number);
}

void clDecodeTRAP::Emulate(clRegisterFile& regs, clMemAccess& bus) {
    const uint16_t sp = regs[REG_SP];
    bus.WriteWord(sp - 2, regs[REG_PC]);
    bus.WriteByte(sp - 3, static_cast<uint8_t>(regs[REG_PS] & 0xFF));
    regs[REG_SP] = static_cast<uint16_t>(sp - 3);
    // Execution enters the slot itself rather than loading an address from it; number 2 lands at
    // vector base + 8.
    regs[REG_PC] = static_cast<uint16_t>(regs[REG_VBASE] + 4 * m_number);
    regs[REG_PS] = static_cast<uint16_t>(regs[REG_PS] & ~PS_I);
}
