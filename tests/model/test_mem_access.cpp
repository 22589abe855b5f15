// The memory bus and its access log, and the load/store, push/pop and immediate instructions as tiny
// programs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/emulator/emu_mem_access.h"
#include "tests/model/tiny_program.h"

namespace {

using tiny::Flags;
using tiny::Program;
using tiny::Text;

// Tests the bus alone first, for wrapping, byte order, write disabling and the log limit, and then
// the instructions that use it. Bus tests compare the compact log string with memory, and this
// helper captures the printed form through a temporary file. The instruction tests place bytes at
// 0x0100, set registers, step once and compare registers, flags, log and memory. Two last tests
// cover a push and pop sequence and the moment at which operands are read.
std::string PrintedLog(const clMemAccess& bus) {
    std::FILE* f = std::tmpfile();
    bus.PrintLog(f);
    // Switching one stream from writing to reading needs a reposition in between; this also
    // returns to the start of the text.
    std::rewind(f);
    std::string text;
    // The character stays an int until it has been compared, so that EOF remains distinct from a
    // byte value.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

TEST(Bus, WordsWrapAtTheTopOfMemoryAndWritesLogAsBytes) {
    Program p;
    p.memory[0xFFFF] = 0x34;
    p.memory[0x0000] = 0x12;
    // The low byte comes from 0xFFFF and the high byte from 0x0000, yet a word read makes a single
    // log entry.
    EXPECT_EQ(p.bus.ReadWord(0xFFFF), 0x1234);
    EXPECT_EQ(p.Log(), "Rd.W [FFFF] 1234");

    p.bus.ClearLog();
    p.bus.WriteWord(0xFFFF, 0xABCD);
    // A word write makes two byte entries, low byte first, so it uses up two places in the log.
    EXPECT_EQ(p.Log(), "Wr.B [FFFF] CD, Wr.B [0000] AB");
    EXPECT_EQ(p.memory[0xFFFF], 0xCD);
    EXPECT_EQ(p.memory[0x0000], 0xAB);

    p.bus.ClearLog();
    p.bus.WriteWord(0x9000, 0x5678);
    EXPECT_EQ(p.Log(), "Wr.B [9000] 78, Wr.B [9001] 56");
}

TEST(Bus, AddressesAreTakenModulo65536) {
    Program p;
    p.memory[0x0005] = 0x77;
    // 0x10005 reduces to 0x0005 and, below, -1 to 0xFFFF; the log shows the reduced address, not
    // the argument.
    EXPECT_EQ(p.bus.ReadByte(0x10005), 0x77);
    p.bus.WriteByte(-1, 0x42);
    EXPECT_EQ(p.memory[0xFFFF], 0x42);
    EXPECT_EQ(p.Log(), "Rd.B [0005] 77, Wr.B [FFFF] 42");
}

TEST(Bus, DisabledWritesAreLoggedButLeaveMemoryAlone) {
    Program p;
    p.bus.m_writeEnable = false;
    p.bus.WriteByte(0x2000, 0x99);
    p.bus.WriteWord(0x2001, 0x1234);
    // These checks count on a new Program having zero in the memory they look at.
    EXPECT_EQ(p.memory[0x2000], 0);
    EXPECT_EQ(p.memory[0x2001], 0);
    EXPECT_EQ(p.Log(), "Wr.B [2000] 99, Wr.B [2001] 34, Wr.B [2002] 12");
}

TEST(Bus, PrintLogWritesOneLinePerEntryAndNothingAfterClearLog) {
    Program p;
    p.bus.ReadWord(0x0102);
    p.bus.WriteByte(0xA000, 0x5A);
    EXPECT_EQ(PrintedLog(p.bus), "        Rd.W [0102] 0000\n        Wr.B [A000] 5A\n");
    p.bus.ClearLog();
    EXPECT_EQ(p.bus.m_count, 0);
    EXPECT_EQ(PrintedLog(p.bus), "");
}

TEST(BusDeathTest, EleventhEntryIsRefused) {
    Program p;
    // Ten reads fill the log exactly and must pass; the eleventh access, not the tenth, has to
    // fail the assertion.
    for (int i = 0; i < 10; ++i) p.bus.ReadByte(i);
    EXPECT_DEATH(p.bus.ReadByte(10), "m_count < 10");
}

// One load/store instruction at 0x0100: registers and memory before, registers, PS, log and memory after.
struct Poke {
    uint16_t address;
    uint8_t value;
};

// Describes one instruction with its state before and after. PS moves as one byte: pushing 0x12A5
// stores 0xA5 and lowers SP by 1, while the other registers move as words and change SP by 2. SP
// wraps, so a push from 0x0000 ends at 0xFFFE.
struct LoadStoreCase {
    const char* text;
    std::vector<uint8_t> bytes;
    std::array<uint16_t, 5> regs;  // R0, R1, R2, R3, SP
    uint16_t ps;
    std::vector<Poke> memoryBefore;
    std::array<uint16_t, 5> regsAfter;
    uint16_t psAfter;
    // Entries are joined by a comma and a space; the string is empty for immediate loads, whose
    // operand bytes do not appear in the bus log.
    const char* log;
    // Names just the addresses to check, so an empty list checks no memory; the log then has to
    // show the writes.
    std::vector<Poke> memoryAfter;
    int cycles;
};

using tiny::I, tiny::N, tiny::Z, tiny::V, tiny::X, tiny::C;

// clang-format off
const LoadStoreCase kLoadStoreCases[] = {
    {"PUSH    R0", {0xC8}, {0x1234, 0, 0, 0, 0x1000}, V | C | X, {},
     {0x1234, 0, 0, 0, 0x0FFE}, X, "Wr.B [0FFE] 34, Wr.B [0FFF] 12", {{0x0FFE, 0x34}, {0x0FFF, 0x12}}, 3},
    {"POP     R1", {0xC1}, {0, 0, 0, 0, 0x0FFE}, Z, {{0x0FFE, 0x34}, {0x0FFF, 0x92}},
     {0, 0x9234, 0, 0, 0x1000}, N, "Rd.W [0FFE] 9234", {}, 3},
    {"PUSH    PS", {0xCC}, {0, 0, 0, 0, 0x1000}, 0x12A5, {},
     {0, 0, 0, 0, 0x0FFF}, 0x12A5, "Wr.B [0FFF] A5", {{0x0FFF, 0xA5}}, 2},
    {"POP     PS", {0xC4}, {0, 0, 0, 0, 0x0FFF}, 0xFF00, {{0x0FFF, 0x5A}},
     {0, 0, 0, 0, 0x1000}, 0x005A, "Rd.B [0FFF] 5A", {}, 2},
    {"PUSH    R2", {0xCA}, {0, 0, 0xBEEF, 0, 0x0000}, 0, {},
     {0, 0, 0xBEEF, 0, 0xFFFE}, N, "Wr.B [FFFE] EF, Wr.B [FFFF] BE", {{0xFFFE, 0xEF}, {0xFFFF, 0xBE}}, 3},
    {"POP     R3", {0xC3}, {0, 0, 0, 0, 0xFFFF}, 0, {{0xFFFF, 0x00}, {0x0000, 0x00}},
     {0, 0, 0, 0, 0x0001}, Z, "Rd.W [FFFF] 0000", {}, 3},
    {"LD.B    R0, (R2)", {0x84}, {0xFFFF, 0, 0x3000, 0, 0}, N, {{0x3000, 0x80}},
     {0x0080, 0, 0x3000, 0, 0}, 0, "Rd.B [3000] 80", {}, 2},
    {"LD.W    R1, (R3)", {0x83}, {0, 0, 0, 0x3000, 0}, I, {{0x3000, 0x00}, {0x3001, 0x00}},
     {0, 0, 0, 0x3000, 0}, I | Z, "Rd.W [3000] 0000", {}, 3},
    {"ST.W    (R3), R1", {0x8B}, {0, 0x8001, 0, 0x3000, 0}, 0, {},
     {0, 0x8001, 0, 0x3000, 0}, N, "Wr.B [3000] 01, Wr.B [3001] 80", {{0x3000, 0x01}, {0x3001, 0x80}}, 3},
    {"LD.W    R1, (R3++)", {0x93}, {0, 0, 0, 0xFFFF, 0}, 0, {{0xFFFF, 0x34}, {0x0000, 0x12}},
     {0, 0x1234, 0, 0x0001, 0}, 0, "Rd.W [FFFF] 1234", {}, 3},
    {"ST.B    (R2++), R0", {0x9C}, {0x1280, 0, 0x2000, 0, 0}, 0, {},
     {0x1280, 0, 0x2001, 0, 0}, 0, "Wr.B [2000] 80", {{0x2000, 0x80}, {0x2001, 0x00}}, 2},
    {"LD.W    R0, (SP,255)", {0xA0, 0xFF}, {0, 0, 0, 0, 0x1000}, 0, {{0x10FF, 0xCD}, {0x1100, 0xAB}},
     {0xABCD, 0, 0, 0, 0x1000}, N, "Rd.W [10FF] ABCD", {}, 4},
    {"ST.B    (SP,4), R2", {0xAE, 0x04}, {0, 0, 0x0100, 0, 0xFFFE}, N, {},
     {0, 0, 0x0100, 0, 0xFFFE}, 0, "Wr.B [0002] 00", {{0x0002, 0x00}}, 3},
    {"ST.W    0x9000, R0", {0xB8, 0x00, 0x90}, {0x0000, 0, 0, 0, 0}, N | V | C, {},
     {0x0000, 0, 0, 0, 0}, Z, "Wr.B [9000] 00, Wr.B [9001] 00", {}, 5},
    {"LD.B    R1, 0x1234", {0xB5, 0x34, 0x12}, {0, 0xFFFF, 0, 0, 0}, 0, {{0x1234, 0x7F}},
     {0, 0x007F, 0, 0, 0}, 0, "Rd.B [1234] 7F", {}, 4},
    {"LD.W    R0, #0x0000", {0xD0, 0x00, 0x00}, {0xFFFF, 0, 0, 0, 0}, N | V | C | X, {},
     {0x0000, 0, 0, 0, 0}, Z | X, "", {}, 3},
    {"LD.B    R3, #0xFF", {0xD7, 0xFF}, {0, 0, 0, 0x8000, 0}, N, {},
     {0, 0, 0, 0x00FF, 0}, 0, "", {}, 2},
    {"LD.W    R2, #0x8001", {0xD2, 0x01, 0x80}, {0, 0, 0, 0, 0}, 0, {},
     {0, 0, 0x8001, 0, 0}, N, "", {}, 3},
};
// clang-format on

TEST(LoadStore, TableOfTinyPrograms) {
    for (const LoadStoreCase& c : kLoadStoreCases) {
        SCOPED_TRACE(c.text);
        Program p;
        p.regs[REG_PC] = 0x0100;
        // The opcode goes in first and memoryBefore later, so a poke inside the instruction would
        // replace its bytes.
        for (size_t i = 0; i < c.bytes.size(); ++i) p.memory[0x0100 + i] = c.bytes[i];
        for (int r = 0; r < 5; ++r) p.regs[r] = c.regs[r];
        p.regs[REG_PS] = c.ps;
        for (const Poke& poke : c.memoryBefore) p.memory[poke.address] = poke.value;

        // The returned instruction has already been executed, and its text, length and cycles are
        // read from that same object.
        clDecode& instruction = p.Step();
        EXPECT_EQ(Text(instruction), c.text);
        EXPECT_EQ(instruction.NumBytes(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(instruction.NumCycles(), c.cycles);
        // PC must move by exactly the length of the encoding, for example from 0x0100 to 0x0103
        // for a three-byte load.
        EXPECT_EQ(p.regs[REG_PC], 0x0100 + c.bytes.size());
        for (int r = 0; r < 5; ++r) EXPECT_EQ(p.regs[r], c.regsAfter[r]) << "register " << r;
        EXPECT_EQ(Flags(p.regs[REG_PS]), Flags(c.psAfter));
        EXPECT_EQ(p.Log(), c.log);
        for (const Poke& poke : c.memoryAfter) EXPECT_EQ(p.memory[poke.address], poke.value) << poke.address;
    }
}

TEST(LoadStore, PushThenPopRestoresRegisterAndStack) {
    Program p;
    // SP runs 0x1000, 0x0FFF, 0x0FFD, 0x0FFF, 0x1000. The pops must mirror the pushes, because PS
    // takes one byte and R0 two.
    p.Load(0x0100, {0xCC, 0xC8, 0xC1, 0xC4});  // PUSH PS; PUSH R0; POP R1; POP PS
    p.regs[REG_R0] = 0x1234;
    p.regs[REG_SP] = 0x1000;
    p.regs[REG_PS] = PS_U | PS_C | PS_I;
    for (int i = 0; i < 4; ++i) p.Step();
    EXPECT_EQ(p.regs[REG_R1], 0x1234);
    EXPECT_EQ(p.regs[REG_SP], 0x1000);
    // Pushing R0 clears C, so C can be set here only if POP PS brought it back. The whole register
    // is compared, without the Flags helper.
    EXPECT_EQ(p.regs[REG_PS], PS_U | PS_C | PS_I);
}

TEST(LoadStore, OperandsAreFixedWhenDecoded) {
    Program p;
    p.Load(0x0100, {0xD0, 0x34, 0x12});  // LD.W R0, #0x1234
    std::unique_ptr<clDecode> load(DecodeInstruction(p.memory.data(), 0x0100));
    // Changes the low operand byte after decoding. An instruction that read its operand while
    // executing would load 0x12FF.
    p.memory[0x0101] = 0xFF;
    load->Execute(p.regs, p.bus);
    EXPECT_EQ(p.regs[REG_R0], 0x1234);
}

}  // namespace
