// Programs assembled from a source: loading, the names that come with them, and what is left alone
// when the source has errors.
#include <cstring>
#include <sstream>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/hex_loader.h"
#include "simulator/machine/listing_symbols.h"
#include "simulator/machine/program_file.h"
#include "tests/machine/machine_fixture.h"

namespace {

// The tests assemble this source into the fixture's machine and check both results of a load: the
// bytes in memory and the names held by Symbols(). LoadAssembledSource returns the errors; an
// empty list means that the program was placed and the machine reset, otherwise memory, registers,
// trace and names stay as they were. The source is laid out for edge cases: two labels on 0x0013,
// one of them alone on its line, and an .equ value that is no label.
const char* const kSource =
    "        .equ    LAMPS, 0xA000\n"
    "        .org    0x0010\n"
    "start:  LD.W    R0, #1\n"  // line 3, 0x0010
    "entry:\n"
    "loop:   ADDQ    R0, #1\n"    // line 5, 0x0013
    "        BNE     loop\n"      // line 6, 0x0014
    "table:  .word   1, 2, 3\n";  // line 7, 0x0016-0x001B

class ProgramSourceTest : public MachineTest {
protected:
    const clProgramSymbols& symbols() const { return m.Symbols(); }
};

TEST_F(ProgramSourceTest, LoadsTheBytesResetsAndTakesTheNames) {
    ResetQuietly();
    ASSERT_TRUE(LoadAssembledSource(kSource, "prog.s", m, host).empty());
    EXPECT_EQ(m.Memory()[0x0010], 0xD0);
    EXPECT_EQ(m.Memory()[0x0016], 0x01);
    EXPECT_EQ(m.Memory()[0x000F], kNop);  // bytes the program does not name keep their value
    ASSERT_EQ(host.m_hints.size(), 1u);   // the reset
    EXPECT_TRUE(host.m_hints[0].m_pcChanged);
    EXPECT_EQ(m.ListingIndex()[0x0013] >= 0, true);
    EXPECT_EQ(symbols().SourcePath(), "prog.s");

    // A HEX load forgets the names of the source.
    std::istringstream hex(":00000001FF\n");
    // The end record alone places no bytes, yet the load succeeds and clears the names.
    ASSERT_TRUE(LoadIntelHex(hex, m, host));
    EXPECT_TRUE(symbols().Empty());
}

TEST_F(ProgramSourceTest, ErrorsLeaveTheMachineAsItWas) {
    ASSERT_TRUE(LoadAssembledSource(kSource, "prog.s", m, host).empty());
    const int traceTotal = static_cast<int>(m.TraceTotal());
    // A PC away from the start would show a reset that should not have happened.
    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0x0013;
    host.m_hints.clear();
    const std::vector<clAsmError> errors =
        LoadAssembledSource("  NOP\n  LD.W R0, #1\n  JMP nowhere\n", "x.s", m, host);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].m_line, 3);
    EXPECT_EQ(m.Memory()[0x0000], kNop);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0013);
    EXPECT_EQ(m.TraceTotal(), traceTotal);
    EXPECT_TRUE(host.m_hints.empty());
    EXPECT_EQ(symbols().SourcePath(), "prog.s");
}

TEST_F(ProgramSourceTest, NamesAddressesAndLines) {
    ASSERT_TRUE(LoadAssembledSource(kSource, "prog.s", m, host).empty());
    EXPECT_EQ(symbols().LabelsAt(0x0013), (std::vector<std::string>{"entry", "loop"}));
    EXPECT_TRUE(symbols().LabelsAt(0xA000).empty());  // an .equ value names no address

    struct Described {
        uint16_t address;
        const char* text;
    };
    // An address is named after the nearest label at or below it: 0x0014 is one past 0x0013, where
    // entry is listed before loop. Past the last byte at 0x001B, before the first label and at the
    // .equ value there is no name.
    for (const Described& d : {Described{0x0010, "start"},
                               {0x0012, "start+2"},
                               {0x0014, "entry+1"},
                               {0x001B, "table+5"},
                               {0x001C, ""},
                               {0x000F, ""},
                               {0xA000, ""}})
        EXPECT_EQ(symbols().Describe(d.address), d.text) << std::hex << d.address;

    struct Resolved {
        const char* text;
        int address;          // -1: not resolved
        const char* unknown;  // the name that explains a refusal
    };
    // Names are case-sensitive and offsets are plain arithmetic: table + 0x10 gives 0x26 though
    // the program ends at 0x1B, and loop-start gives 3. start-17 is 16 - 17 = -1, so it is refused
    // without an unknown name to blame, and a bare number is refused too.
    for (const Resolved& r : {Resolved{"loop", 0x13, ""},
                              {"table+4", 0x1A, ""},
                              {"table + 0x10", 0x26, ""},
                              {"loop-start", 3, ""},
                              {"LAMPS", 0xA000, ""},
                              {"start-17", -1, ""},
                              {"Loop", -1, "Loop"},
                              {"lop+2", -1, "lop"},
                              {"table+offset", -1, "offset"},
                              {"10", -1, ""},
                              {"loop+", -1, ""},
                              {"", -1, ""},
                              {"r0", -1, "r0"}}) {
        uint16_t address = 0;
        EXPECT_EQ(symbols().Resolve(r.text, address), r.address >= 0) << r.text;
        if (r.address >= 0) {
            EXPECT_EQ(address, r.address) << r.text;
        }
        EXPECT_EQ(symbols().UnknownName(r.text), r.unknown) << r.text;
    }

    EXPECT_EQ(symbols().LineOf(0x0010), 3);
    EXPECT_EQ(symbols().LineOf(0x0012), 3);
    EXPECT_EQ(symbols().LineOf(0x0015), 6);
    EXPECT_EQ(symbols().LineOf(0x001B), 7);
    EXPECT_EQ(symbols().LineOf(0x000F), 0);
    uint16_t address = 0;
    EXPECT_TRUE(symbols().AddressOfLine(5, address));
    // The trace names the executed instruction's address.
    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0x0013;
    Step();
    // PC has already moved on to 0x0014, so the name must come from the entry itself.
    EXPECT_EQ(TraceSymbols(m, 0), "entry");
    EXPECT_EQ(TraceSymbols(m, 1), "");  // the reset
    EXPECT_EQ(address, 0x0013);
    EXPECT_FALSE(symbols().AddressOfLine(4, address));  // a label alone on its line places nothing
}

TEST(ProgramFileTest, SourcesAreKnownByTheirExtension) {
    for (const char* name : {"a.s", "dir/B.S", "c.asm", "d.ASM"}) EXPECT_TRUE(IsAssemblySource(name)) << name;
    // What follows the last dot decides, and without a dot there is no extension.
    for (const char* name : {"a.hex", "s", "a.sx", "asm", "a.s.hex"})
        EXPECT_FALSE(IsAssemblySource(name)) << name;
}

}  // namespace
