// Jumps, calls, returns, branches and the trap, run as tiny programs.
#include <gtest/gtest.h>

#include <typeinfo>

#include "model/emulator/emu_change_pc.h"
#include "tests/model/tiny_program.h"

namespace {

using tiny::Flags;
using tiny::Program;
using tiny::Text;

// Which of the sixteen branch codes are taken, in code order
// BUC BUS BHI BLS BCC BCS BNE BEQ BVC BVS BPL BMI BGE BLT BGT BLE, for a given PS.
struct ConditionCase {
    // Loaded whole into PS, high byte included.
    uint16_t ps;
    // Sixteen characters indexed by the low four bits of the opcode; 'T' means taken and anything
    // else not taken.
    const char* taken;
};

// Codes come in opposite pairs, so each row holds exactly one 'T' in every two characters. BUC is
// not unconditional: it falls through when U is set. The signed branches compare N with V, so N
// and V together still take BGE and BGT, while adding Z turns BGT into BLE but leaves BGE taken.
const ConditionCase kConditionCases[] = {
    {0x0000, "T-T-T-T-T-T-T-T-"},
    {PS_I | PS_X | PS_D | 0xFF00, "T-T-T-T-T-T-T-T-"},  // flags no branch looks at
    {PS_U, "-TT-T-T-T-T-T-T-"},
    {PS_C, "T--T-TT-T-T-T-T-"},
    {PS_Z, "T--TT--TT-T-T--T"},
    {PS_N, "T-T-T-T-T--T-T-T"},
    {PS_V, "T-T-T-T--TT--T-T"},
    {PS_N | PS_V, "T-T-T-T--T-TT-T-"},
    {PS_N | PS_V | PS_Z, "T--TT--T-T-TT--T"},
};

TEST(Branch, EverySixteenConditionsAgainstFlagCombinations) {
    static const char* const kMnemonics[16] = {"BUC", "BUS", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",
                                               "BVC", "BVS", "BPL", "BMI", "BGE", "BLT", "BGT", "BLE"};
    for (const ConditionCase& c : kConditionCases) {
        for (int code = 0; code < 16; ++code) {
            SCOPED_TRACE(std::string(kMnemonics[code]) + " with PS " + Flags(c.ps));
            Program p;
            // The target is 0x0200 + 2 for the instruction + 0x10 = 0x0212; a branch not taken
            // ends at 0x0202.
            p.Load(0x0200, {static_cast<uint8_t>(0xE0 + code), 0x10});  // Bcc 0x0212
            p.regs[REG_PS] = c.ps;
            clDecode& branch = p.Step();
            const bool taken = c.taken[code] == 'T';
            EXPECT_STREQ(branch.Mnemonic(), kMnemonics[code]);
            EXPECT_EQ(p.regs[REG_PC], taken ? 0x0212 : 0x0202);
            EXPECT_EQ(branch.NumCycles(), taken ? 3 : 2);
            // Compared as the raw word rather than as letters, so the row with a set high byte
            // also proves that a branch leaves that byte alone.
            EXPECT_EQ(p.regs[REG_PS], c.ps);
            EXPECT_EQ(p.bus.m_count, 0);
        }
    }
}

// The displacement is a signed byte added to the address after the two-byte branch, modulo 65536.
// At 0x0200, 0x80 means -128 and gives 0x0202 - 0x80 = 0x0182; at 0xFFFF the next address is
// already 0x0001, so 0x05 leads to 0x0006.
TEST(Branch, TargetIsRelativeToTheFollowingInstructionAndWraps) {
    struct Case {
        uint16_t address;
        uint8_t displacement;
        uint16_t target;
        const char* text;
    };
    const Case cases[] = {
        {0x0200, 0xFE, 0x0200, "BUC     0x0200"},  // branch to itself
        {0x0200, 0x7F, 0x0281, "BUC     0x0281"}, {0x0200, 0x80, 0x0182, "BUC     0x0182"},
        {0xFFFF, 0x05, 0x0006, "BUC     0x0006"}, {0x0000, 0x80, 0xFF82, "BUC     0xFF82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Program p;
        // Load also points PC at the given address, which is why Step needs no further setup. For
        // 0xFFFF the displacement byte lies at 0x0000.
        p.Load(c.address, {0xE0, c.displacement});
        clDecode& branch = p.Step();
        EXPECT_EQ(Text(branch), c.text);
        EXPECT_EQ(p.regs[REG_PC], c.target);
    }
}

// The cycle count depends on whether the branch was taken, so it has to be read after Execute and
// is replaced by the next one. One object is run twice here, first with Z clear and then with Z
// set.
TEST(Branch, SameObjectReportsTheCyclesOfItsLatestExecution) {
    Program p;
    clDecodeBcc beq(0xE7, 0x04, 0x0300);  // 0x0300: BEQ 0x0306
    p.regs[REG_PC] = 0x0300;
    beq.Execute(p.regs, p.bus);
    EXPECT_EQ(p.regs[REG_PC], 0x0302);
    EXPECT_EQ(beq.NumCycles(), 2);
    // Execute moved PC on to 0x0302, so it must go back to the branch before the second run.
    p.regs[REG_PC] = 0x0300;
    p.regs[REG_PS] = PS_Z;
    beq.Execute(p.regs, p.bus);
    EXPECT_EQ(p.regs[REG_PC], 0x0306);
    EXPECT_EQ(beq.NumCycles(), 3);
}

TEST(Subroutine, CallPushesReturnAddressAndReturnPopsIt) {
    Program p;
    p.Load(0x0100, {0xCF, 0x00, 0x03});  // JSR 0x0300
    // Poke writes the bytes but leaves PC at 0x0100, so the call still runs first.
    p.Poke(0x0300, {0xC6});              // RET
    p.regs[REG_SP] = 0x1000;
    p.regs[REG_PS] = 0x00FF;

    clDecode& jsr = p.Step();
    EXPECT_EQ(Text(jsr), "JSR     0x0300");
    EXPECT_EQ(jsr.NumCycles(), 6);
    EXPECT_EQ(p.regs[REG_PC], 0x0300);
    EXPECT_EQ(p.regs[REG_SP], 0x0FFE);
    // SP drops by two and the return address 0x0103 is stored low byte first, as two byte writes;
    // RET fetches it with a single word read. The log covers the latest step only.
    EXPECT_EQ(p.Log(), "Wr.B [0FFE] 03, Wr.B [0FFF] 01");
    EXPECT_EQ(p.memory[0x0FFE], 0x03);
    EXPECT_EQ(p.memory[0x0FFF], 0x01);

    clDecode& ret = p.Step();
    EXPECT_EQ(Text(ret), "RET     ");
    EXPECT_EQ(ret.NumCycles(), 4);
    EXPECT_EQ(p.regs[REG_PC], 0x0103);
    EXPECT_EQ(p.regs[REG_SP], 0x1000);
    EXPECT_EQ(p.Log(), "Rd.W [0FFE] 0103");
    EXPECT_EQ(p.regs[REG_PS], 0x00FF);
}

// The three instructions run as one chain, each loaded where the previous one jumped, so SP
// carries over from the call to both jumps.
TEST(Subroutine, CallThroughR0AndJumps) {
    Program p;
    p.Load(0x0100, {0xCE});  // JSR (R0)
    p.regs[REG_R0] = 0x0400;
    p.regs[REG_SP] = 0x2000;
    clDecode& jsr = p.Step();
    EXPECT_EQ(Text(jsr), "JSR     (R0)");
    EXPECT_EQ(jsr.NumCycles(), 4);
    EXPECT_EQ(p.regs[REG_PC], 0x0400);
    // This call is one byte long, so the return address is 0x0101 and both pushed bytes are 01.
    EXPECT_EQ(p.Log(), "Wr.B [1FFE] 01, Wr.B [1FFF] 01");

    p.Load(0x0400, {0xF2});  // JMP (R0)
    p.regs[REG_R0] = 0x1234;
    clDecode& jmpR0 = p.Step();
    EXPECT_EQ(Text(jmpR0), "JMP     (R0)");
    EXPECT_EQ(jmpR0.NumCycles(), 2);
    EXPECT_EQ(p.regs[REG_PC], 0x1234);

    p.Load(0x1234, {0xF3, 0x00, 0x00});  // JMP 0x0000
    clDecode& jmp = p.Step();
    EXPECT_EQ(Text(jmp), "JMP     0x0000");
    EXPECT_EQ(jmp.NumCycles(), 4);
    EXPECT_EQ(p.regs[REG_PC], 0x0000);
    // Still the value left by the call: neither jump pushes anything.
    EXPECT_EQ(p.regs[REG_SP], 0x1FFE);
    EXPECT_EQ(p.bus.m_count, 0);

    EXPECT_EQ(Text(clDecodeJSR_ABS(0xCF, 0xFF, 0xFF)), "JSR     0xFFFF");
}

// PC reads 0x0500 before and after each call, so only the stack shows that both ran. Each frame
// holds 0x0501, with its low byte at 0x0FFE and then at 0x0FFC.
TEST(Subroutine, CallToItselfThroughR0PushesAFrameEachTime) {
    Program p;
    p.Load(0x0500, {0xCE});  // JSR (R0)
    p.regs[REG_R0] = 0x0500;
    p.regs[REG_SP] = 0x1000;
    p.Step();
    p.Step();
    EXPECT_EQ(p.regs[REG_PC], 0x0500);
    EXPECT_EQ(p.regs[REG_SP], 0x0FFC);
    EXPECT_EQ(p.memory[0x0FFC], 0x01);
    EXPECT_EQ(p.memory[0x0FFE], 0x01);
}

TEST(Subroutine, StackWrapsAroundTheTopOfMemory) {
    Program p;
    p.Load(0x0100, {0xCF, 0x00, 0x03});  // JSR 0x0300
    p.Poke(0x0300, {0xC6});              // RET
    p.regs[REG_SP] = 0x0001;
    p.Step();
    // 0x0001 - 2 wraps to 0xFFFF, so the frame straddles the end of memory, and the word read by
    // RET has to wrap in the same way.
    EXPECT_EQ(p.regs[REG_SP], 0xFFFF);
    EXPECT_EQ(p.Log(), "Wr.B [FFFF] 03, Wr.B [0000] 01");
    p.Step();
    EXPECT_EQ(p.Log(), "Rd.W [FFFF] 0103");
    EXPECT_EQ(p.regs[REG_PC], 0x0103);
    EXPECT_EQ(p.regs[REG_SP], 0x0001);
}

// Vectors are four bytes apart and hold code, not addresses: number 3 enters at base + 12, so
// 0xFFF0 gives 0xFFFC and the RETI placed there runs directly.
TEST(Trap, EntersVectorThreeAtEitherBaseAndReturnRestoresTheFrame) {
    struct Case {
        uint16_t vectorBase;
        uint16_t entry;
    };
    for (const Case c : {Case{0x0000, 0x000C}, Case{0xFFF0, 0xFFFC}}) {
        SCOPED_TRACE(c.vectorBase);
        Program p;
        p.Load(0x0200, {0xCD});   // TRAP #3
        p.Poke(c.entry, {0xC7});  // RETI
        p.regs[REG_VBASE] = c.vectorBase;
        p.regs[REG_SP] = 0x1000;
        p.regs[REG_PS] = 0x00FF;

        clDecode& trap = p.Step();
        EXPECT_EQ(Text(trap), "TRAP    #3");
        EXPECT_EQ(trap.NumCycles(), 6);
        EXPECT_EQ(p.regs[REG_PC], c.entry);
        EXPECT_EQ(p.regs[REG_SP], 0x0FFD);
        EXPECT_EQ(p.regs[REG_PS], 0x00FE);  // only I cleared
        EXPECT_EQ(p.Log(), "Wr.B [0FFE] 01, Wr.B [0FFF] 02, Wr.B [0FFD] FF");

        // Spoils PS so that the value after RETI can only have come from the stack.
        p.regs[REG_PS] = 0xAB00;
        clDecode& reti = p.Step();
        EXPECT_EQ(Text(reti), "RETI    ");
        EXPECT_EQ(reti.NumCycles(), 5);
        EXPECT_EQ(p.regs[REG_PC], 0x0201);
        EXPECT_EQ(p.regs[REG_SP], 0x1000);
        EXPECT_EQ(p.regs[REG_PS], 0x00FF);  // high byte gone
        EXPECT_EQ(p.Log(), "Rd.B [0FFD] FF, Rd.W [0FFE] 0201");
    }
}

TEST(Trap, FrameWrapsBelowAddressZero) {
    Program p;
    p.Load(0x0300, {0xCD});  // TRAP #3
    p.regs[REG_SP] = 0x0002;
    p.regs[REG_PS] = PS_N;
    p.Step();
    EXPECT_EQ(p.Log(), "Wr.B [0000] 01, Wr.B [0001] 03, Wr.B [FFFF] 02");
    EXPECT_EQ(p.regs[REG_SP], 0xFFFF);
    EXPECT_EQ(p.regs[REG_PS], PS_N);
}

// Number 1 enters at 0xFFF0 + 4 = 0xFFF4, and 0x13 keeps only its low four bits, giving 3.
TEST(Trap, NumberIsKeptToFourBitsAndSelectsTheVector) {
    Program p;
    p.regs[REG_VBASE] = 0xFFF0;
    p.regs[REG_SP] = 0x1000;
    clDecodeTRAP divideByZero(OPCODE_TRAP, 1);
    divideByZero.Emulate(p.regs, p.bus);
    EXPECT_EQ(p.regs[REG_PC], 0xFFF4);
    EXPECT_EQ(Text(clDecodeTRAP(OPCODE_TRAP, 0x13)), "TRAP    #3");
}

// Mostly the wrong byte is the opcode of a sibling instruction, such as 0xC7 (RETI) given to RET.
// The expected texts contain no regex special characters, so they can be used as patterns
// unescaped.
TEST(ProgramFlowDeathTest, ConstructorsRejectAForeignOpcode) {
    EXPECT_DEATH(clDecodeJSR_ABS(0xCE, 0, 0), "byte1 == OPCODE_JSR_ABS");
    EXPECT_DEATH(clDecodeJSR_R0(0xCF), "byte1 == OPCODE_JSR_R0");
    EXPECT_DEATH(clDecodeRET(0xC7), "byte1 == OPCODE_RET");
    EXPECT_DEATH(clDecodeRETI(0xC6), "byte1 == OPCODE_RETI");
    EXPECT_DEATH(clDecodeJMP_R0(0xF3), "byte1 == OPCODE_JMP_R0");
    EXPECT_DEATH(clDecodeTRAP(0xCC, 3), "byte1 == OPCODE_TRAP");
}

}  // namespace
