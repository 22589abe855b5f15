// The step's direct calls (EMU_ExecuteKind) against the virtual Execute and NumCycles, for every opcode.
#include <gtest/gtest.h>

#include <memory>

#include "model/emulator/disassembler.h"
#include "model/emulator/emu_dispatch.h"
#include "tests/model/instruction_test_support.h"

namespace {

// Builds pairs of identical machines, decodes the same instruction once for each, and runs one
// through the virtual calls and the other through EMU_ExecuteKind. After each execution the cycle
// counts, registers, bus logs and memories must agree. Both rounds reuse the decoded objects and
// the changed registers, so a difference in what an object carries over shows in the second round.
void Prepare(TinyMachine& m, uint16_t ps, int opcode) {
    // R1 is 3, so the divide opcodes find a non-zero divisor, and 0x0100 is also the address where
    // the opcode is stored.
    const uint16_t start[7] = {0x8001, 0x0003, 0x9000, 0xA0FE, 0x7F00, 0x0100, ps};
    for (int i = 0; i < 7; ++i) m.regs[i] = start[i];
    // Neighbouring bytes differ (3, 10, 17, ...), so an access that is off by one address shows in
    // the comparison.
    for (int a = 0; a < 65536; ++a) m.memory[a] = static_cast<uint8_t>(a * 7 + 3);
    m.memory[0x0100] = static_cast<uint8_t>(opcode);
    m.memory[0x0101] = 0x85;
    m.memory[0x0102] = 0x21;
}

TEST(DirectDispatch, EveryOpcodeMatchesTheVirtualCallsTwice) {
    // Every flag combination the branches test, and the state each object carries between executions.
    for (uint16_t ps : {0x00, 0x04, 0x22, 0x8A, 0xFF}) {
        for (int opcode = 0; opcode < 256; ++opcode) {
            SCOPED_TRACE(testing::Message() << "opcode 0x" << std::hex << opcode << " PS 0x" << ps);
            TinyMachine viaVirtual, viaKind;
            Prepare(viaVirtual, ps, opcode);
            Prepare(viaKind, ps, opcode);
            std::unique_ptr<clDecode> a(DecodeInstruction(viaVirtual.memory.data(), 0x0100));
            std::unique_ptr<clDecode> b(DecodeInstruction(viaKind.memory.data(), 0x0100));
            ASSERT_NE(b->Kind(), clInstrKind::Other) << "class missing from EMU_INSTRUCTION_CLASSES";
            for (int round = 0; round < 2; ++round) {
                viaVirtual.bus.ClearLog();
                viaKind.bus.ClearLog();
                a->Execute(viaVirtual.regs, viaVirtual.bus);
                // Read after Execute, because some instructions, such as the shifter, settle their
                // count while executing.
                const int cycles = a->NumCycles();
                EXPECT_EQ(EMU_ExecuteKind(b->Kind(), *b, viaKind.regs, viaKind.bus), cycles);
                for (int r = 0; r < 8; ++r)
                    EXPECT_EQ(viaKind.regs[r], viaVirtual.regs[r]) << "register " << r;
                // Must stop the test on a mismatch: the loop below indexes both logs with one
                // count.
                ASSERT_EQ(viaKind.bus.m_count, viaVirtual.bus.m_count);
                for (int i = 0; i < viaKind.bus.m_count; ++i) {
                    const clBusAccess &x = viaKind.bus.m_log[i], &y = viaVirtual.bus.m_log[i];
                    EXPECT_EQ(x.m_kind, y.m_kind);
                    EXPECT_EQ(x.m_address, y.m_address);
                    EXPECT_EQ(x.m_value, y.m_value);
                    EXPECT_EQ(x.m_word, y.m_word);
                }
                EXPECT_EQ(viaKind.memory, viaVirtual.memory);
            }
        }
    }
}

}  // namespace
