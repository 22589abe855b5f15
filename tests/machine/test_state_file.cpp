// Machine-state files: every field comes back, a restored machine goes on as the saved one does, and a
// file that is damaged, cut short, from a newer program or hostile is refused whole.
#include <unistd.h>

#include <filesystem>
#include <random>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/cl_state_bytes.h"
#include "simulator/machine/cl_state_file.h"
#include "simulator/machine/program_file.h"
#include "tests/machine/machine_fixture.h"

namespace {

// A program with names, a call that stays open, a store into a watched byte and violations, and a read.
constexpr const char* kStateSource =
    "        .equ    LIMIT, 0x10\n"
    "        .org    0x0000\n"
    "start:  LD.W    R0, #0x7F00\n"
    "        MOVE    SP, R0\n"
    "        JSR     work\n"
    "        JMP     start\n"
    "work:   ADDQ    R1, #1\n"
    "store:  ST.B    0xA005, R1\n"
    "        ST.B    0x9000, R1\n"
    "        LD.B    R0, 0xA005\n"
    "        JMP     work\n";

// Compares the stops field by field, hit counts included. The sizes are asserted first because the
// loops index both lists; a failed assertion leaves just this helper, and the caller goes on.
void ExpectSameStops(const clStops& expected, const clStops& actual) {
    ASSERT_EQ(actual.Watchpoints().size(), expected.Watchpoints().size());
    for (std::size_t i = 0; i < expected.Watchpoints().size(); ++i) {
        const clWatchpoint& e = expected.Watchpoints()[i];
        const clWatchpoint& a = actual.Watchpoints()[i];
        EXPECT_EQ(a.m_first, e.m_first);
        EXPECT_EQ(a.m_last, e.m_last);
        EXPECT_EQ(a.m_kind, e.m_kind);
        EXPECT_EQ(a.m_enabled, e.m_enabled);
        EXPECT_EQ(a.m_hits, e.m_hits);
    }
    ASSERT_EQ(actual.Conditions().size(), expected.Conditions().size());
    for (std::size_t i = 0; i < expected.Conditions().size(); ++i) {
        const clConditionalBreakpoint& e = expected.Conditions()[i];
        const clConditionalBreakpoint& a = actual.Conditions()[i];
        EXPECT_EQ(a.m_address, e.m_address);
        // Conditions are compared by their text, since a file holds the text and it is parsed
        // again on reading.
        EXPECT_EQ(a.m_condition.Text(), e.m_condition.Text());
        EXPECT_EQ(a.m_hitCount, e.m_hitCount);
        EXPECT_EQ(a.m_enabled, e.m_enabled);
        EXPECT_EQ(a.m_hits, e.m_hits);
    }
    EXPECT_EQ(actual.DisabledBreakpoints(), expected.DisabledBreakpoints());
    EXPECT_EQ(actual.BreakpointHitCounts(), expected.BreakpointHitCounts());
    // Whether the stops are armed follows from the enabled entries, so this shows that the
    // restored lists also take effect in a run.
    EXPECT_EQ(actual.Armed(), expected.Armed());
}

// Compares the names as they are stored and also as they are used, through Describe.
void ExpectSameSymbols(const clProgramSymbols& expected, const clProgramSymbols& actual) {
    EXPECT_EQ(actual.SourcePath(), expected.SourcePath());
    EXPECT_EQ(actual.Values(), expected.Values());
    EXPECT_EQ(actual.Labels(), expected.Labels());
    EXPECT_EQ(actual.LineAddresses(), expected.LineAddresses());
    ASSERT_EQ(actual.Lines().size(), expected.Lines().size());
    for (const auto& [address, line] : expected.Lines()) {
        // at() throws if the address is absent, so with equal sizes both maps hold the same
        // addresses.
        const clAsmLine& other = actual.Lines().at(address);
        EXPECT_EQ(other.m_address, line.m_address);
        EXPECT_EQ(other.m_size, line.m_size);
        EXPECT_EQ(other.m_line, line.m_line);
    }
    for (int address = 0; address < 0x40; ++address)
        EXPECT_EQ(actual.Describe(static_cast<uint16_t>(address)),
                  expected.Describe(static_cast<uint16_t>(address)));
}

// Everything a view, the runner or a later step can see of a machine.
void ExpectSameMachine(const clSimulator& expected, const clSimulator& actual) {
    // The state object compares itself as a whole; the large tables and the lists outside it
    // follow one by one.
    EXPECT_TRUE(actual.State() == expected.State());
    // std::equal compares the contents; the accessors return pointers, which EXPECT_EQ would
    // compare as addresses.
    EXPECT_TRUE(std::equal(expected.Memory(), expected.Memory() + clSimulator::kMemorySize, actual.Memory()));
    EXPECT_TRUE(std::equal(expected.Breakpoints(), expected.Breakpoints() + clSimulator::kMemorySize,
                           actual.Breakpoints()));
    EXPECT_TRUE(std::equal(expected.ExecCounts(), expected.ExecCounts() + clSimulator::kMemorySize,
                           actual.ExecCounts()));
    EXPECT_EQ(actual.Profiling(), expected.Profiling());
    EXPECT_TRUE(std::equal(expected.Profile().All(),
                           expected.Profile().All() + clProfile::kTables * clProfile::kSize,
                           actual.Profile().All()));
    EXPECT_TRUE(std::equal(expected.ListingIndex(), expected.ListingIndex() + clSimulator::kMemorySize,
                           actual.ListingIndex()));
    ASSERT_EQ(actual.ListingCount(), expected.ListingCount());
    for (int line = 0; line < expected.ListingCount(); ++line)
        ASSERT_STREQ(actual.Listing()[line].Text(), expected.Listing()[line].Text()) << "line " << line;
    for (int k = 0; k < expected.TraceCount(); ++k) EXPECT_EQ(actual.TraceEntry(k), expected.TraceEntry(k));
    EXPECT_EQ(actual.CallStack(), expected.CallStack());
    ExpectSameStops(expected.Stops(), actual.Stops());
    EXPECT_EQ(actual.BreakOnAccess(false), expected.BreakOnAccess(false));
    EXPECT_EQ(actual.BreakOnAccess(true), expected.BreakOnAccess(true));
    const clStopReason& e = expected.StopReason();
    const clStopReason& a = actual.StopReason();
    EXPECT_EQ(a.m_kind, e.m_kind);
    EXPECT_EQ(a.m_address, e.m_address);
    EXPECT_EQ(AccessText(a.m_access), AccessText(e.m_access));
    EXPECT_EQ(a.m_entry, e.m_entry);
    EXPECT_EQ(a.m_condition, e.m_condition);
    EXPECT_EQ(a.m_label, e.m_label);
    ExpectSameSymbols(expected.Symbols(), actual.Symbols());
}

// Saves a machine to bytes and restores them into other.
void SaveAndRestore(const clSimulator& from, clSimulator& to, const std::string& programPath = "prog.s") {
    // The program path is filled in by the caller after the capture. The bytes are decoded into a
    // second clSavedMachine, so whatever the encoding leaves out is missing from read and from the
    // restored machine.
    clSavedMachine saved = from.CaptureState();
    saved.m_programPath = programPath;
    clSavedMachine read;
    ASSERT_EQ(DecodeState(EncodeState(saved), read), "");
    EXPECT_EQ(read.m_programPath, programPath);
    const clChangeHint hint = to.RestoreState(read);
    // A restore can change anything a view shows, so these four flags must be set together.
    EXPECT_TRUE(hint.m_reset && hint.m_wentBack && hint.m_breakpointsChanged && hint.m_controlsChanged);
}

class StateFileTest : public MachineTest {
protected:
    // The source loaded and run until every kind of field holds something of its own.
    void BuildBusyMachine() {
        // With both break flags off the store to 0x9000 in each pass is traced as a violation but
        // does not end the run.
        m.SetBreakOnAccess(false, false);
        m.SetBreakOnAccess(true, false);
        ASSERT_TRUE(LoadAssembledSource(kStateSource, "prog.s", m, host).empty());
        uint16_t work = 0, store = 0;
        ASSERT_TRUE(m.Symbols().LabelAddress("work", work));
        ASSERT_TRUE(m.Symbols().LabelAddress("store", store));
        m.ToggleBreakpoint(store);
        m.ToggleBreakpoint(0x0000);
        m.EnableBreakpoint(0x0000, false);
        m.EditStops([&](clStops& stops) {
            stops.AddWatchpoint({0xA005, 0xA006, clWatchKind::Write, true, 0});
            stops.AddWatchpoint({0x9000, 0x9000, clWatchKind::Either, false, 0});
            clConditionalBreakpoint condition;
            condition.m_address = work;
            ASSERT_EQ(ParseCondition("R1 >= 2", condition.m_condition), "");
            condition.m_hitCount = 2;
            stops.AddCondition(condition);
        });
        m.SetProfiling(true);
        m.SetRecording(true);
        // Run 1 stops at store before the write and run 2 behind it, at the watchpoint. The
        // condition holds at work first with R1 = 2, which is counted but does not stop, and then
        // with R1 = 3, which ends run 7. From there each pass takes three runs, and run 12 ends at
        // the watchpoint.
        for (int run = 0; run < 12; ++run) m.Run(host);
        m.SelectJoystick(2);
        m.ToggleSwitch(5);
        clSimulatorTestHook::State(m).m_timerCtrl = 0x1234;
        // After the reset: memory no longer holds what the listing was decoded from.
        m.PokeByte(0x0001, 0x55);
        m.EnableBreakpoint(0x0000, true);
        m.EnableBreakpoint(0x0000, false);
        host.m_hints.clear();
    }
};

TEST_F(StateFileTest, RestoringBringsBackEveryField) {
    BuildBusyMachine();
    // Each field must hold something a fresh machine does not, or the test could not see it left out.
    ASSERT_FALSE(m.CallStack().empty());
    ASSERT_FALSE(m.Stops().DisabledBreakpoints().empty());
    ASSERT_FALSE(m.Stops().BreakpointHitCounts().empty());
    ASSERT_GT(m.Stops().Watchpoints()[0].m_hits, 0u);
    ASSERT_GT(m.Stops().Conditions()[0].m_hits, 0u);
    ASSERT_NE(m.StopReason().m_kind, clStopKind::None);
    // Each of the four profile tables needs a count of its own, or a table dropped from the file
    // would compare equal.
    for (const int64_t* table :
         {m.Profile().m_cycles, m.Profile().m_reads, m.Profile().m_writes, m.Profile().m_calls})
        ASSERT_TRUE(std::any_of(table, table + clProfile::kSize, [](int64_t count) { return count != 0; }));

    clSimulator other;
    // Recording is on, so a history kept or begun by the restore would show up in StepsBack.
    other.SetRecording(true);
    SaveAndRestore(m, other);
    ExpectSameMachine(m, other);
    EXPECT_EQ(other.StepsBack(), 0) << "a restored machine starts a new history";

    // And through a file.
    const std::string path = ::testing::TempDir() + "state_" + std::to_string(getpid()) + ".brstate";
    std::string error;
    clSavedMachine saved = m.CaptureState();
    ASSERT_TRUE(WriteStateFile(path, saved, error)) << error;
    clSavedMachine read;
    ASSERT_TRUE(ReadStateFile(path, read, error)) << error;
    // A machine of its own, so nothing from the first restore can stand in for a field missing
    // from the file.
    clSimulator third;
    third.RestoreState(read);
    ExpectSameMachine(m, third);
    std::filesystem::remove(path);
}

// Random bytes everywhere: N steps, saved and restored, then M more steps and a run end as the machine
// that was never saved ends.
TEST_F(StateFileTest, RestoredRandomProgramsGoOnAsTheSavedMachine) {
    // The seeds are fixed, so a failure can be repeated. The machine m is used again for each
    // seed, and ResetRandomly gives it new contents.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        ResetRandomly(random);
        const long long n = random() % 2000;
        for (long long i = 0; i < n; ++i) Step();

        clSimulator restored;
        SaveAndRestore(m, restored);
        // Drawn before the loop over the machines, so both take the same number of single steps,
        // at least one.
        const long long steps = 1 + random() % 2000;
        for (clSimulator* machine : {&m, &restored}) {
            for (long long i = 0; i < steps; ++i) {
                bool violation = false;
                machine->Step(host, violation);
            }
            machine->BeginRun();
            machine->RunSlice(host, 1 + random() % 500);
            if (machine->Running()) machine->Halt();
            machine->EndRun(host);
        }
        ExpectSameMachine(m, restored);
    }
}

// A file of the given sections, each a tag and its bytes, with a right header and checksum.
std::string FileOf(const std::vector<std::pair<std::string, std::string>>& sections, uint32_t version = 1) {
    // The body is built first because the header carries its size and checksum. Four bytes are
    // taken from every tag, so each must be four characters long, hence the blank in 'WHY '.
    clStateWriter body;
    for (const auto& [tag, payload] : sections) {
        body.Bytes(reinterpret_cast<const uint8_t*>(tag.data()), 4);
        body.U32(static_cast<uint32_t>(payload.size()));
        body.Result() += payload;
    }
    clStateWriter file;
    // The header is the magic of 8 bytes, then version, section count, body size and checksum of 4
    // each, 24 bytes in all.
    file.Bytes(reinterpret_cast<const uint8_t*>(kStateMagic), sizeof kStateMagic);
    file.U32(version);
    file.U32(static_cast<uint32_t>(sections.size()));
    file.U32(static_cast<uint32_t>(body.Result().size()));
    // The checksum covers the body alone and is worked out anew here, so a file with bad contents
    // gets past it to the checks of its sections.
    file.U32(StateChecksum(body.Result()));
    return file.Result() + body.Result();
}

// The sections of a good file, to be changed one at a time.
std::vector<std::pair<std::string, std::string>> SectionsOf(const std::string& file) {
    std::vector<std::pair<std::string, std::string>> sections;
    // The reader moves on with each call, so tag, size and payload have to be taken in this order.
    // The payloads are copied because the file passed in may be a temporary.
    clStateReader in(std::string_view(file).substr(kStateHeaderSize));
    while (!in.AtEnd()) {
        std::string tag(in.Bytes(4));
        const uint32_t size = in.U32();
        sections.emplace_back(tag, std::string(in.Bytes(size)));
    }
    return sections;
}

std::string Replaced(std::vector<std::pair<std::string, std::string>> sections, const std::string& tag,
                     const std::string& payload) {
    // sections is a copy, so the caller's list stays good for the next case. A tag that matches
    // nothing gives a file with the sections unchanged.
    for (auto& section : sections)
        if (section.first == tag) section.second = payload;
    return FileOf(sections);
}

// Gives a number in the byte order of the file, for planting a count or length in a payload.
std::string U32Bytes(uint32_t value) {
    clStateWriter out;
    out.U32(value);
    return out.Result();
}

// Each case spoils one thing in a good file and expects the start of a message and an untouched
// result. Header cases change the raw bytes, while replaced sections go through FileOf, whose
// fresh checksum lets them reach the section checks.
TEST_F(StateFileTest, RefusedFilesLeaveTheMachineAsItWas) {
    BuildBusyMachine();
    const std::string good = EncodeState(m.CaptureState());
    const auto sections = SectionsOf(good);
    auto without = sections;
    // The last section is PROG and the first is MACH, as the expected messages show.
    without.pop_back();
    auto twice = sections;
    twice.push_back(sections.front());
    auto unknown = sections;
    unknown.emplace_back("ZZZZ", "");
    std::string flipped = good;
    // The middle of the file lies in the body, and one changed bit is enough to fail the checksum.
    flipped[good.size() / 2] ^= 0x10;
    std::string wrongMagic = good;
    wrongMagic[0] = 'X';
    std::string future = good;
    // Byte 8 is the first after the magic and the low byte of the version, so the file claims
    // format 2.
    future[8] = 2;
    // A trace ring with an entry that names a listing line past the listing's end.
    clSavedMachine badLine = m.CaptureState();
    badLine.m_trace[badLine.m_state.TraceHead()].m_kind = clTraceKind::Instruction;
    // One past the highest line a listing can have: the lines run from 0 to 32767.
    badLine.m_trace[badLine.m_state.TraceHead()].m_line = clSimulator::kMaxListingLines;

    // In the oversized count the four payload bytes are the count itself, so there is room for 0
    // records after it. Long memory is 0x10001 bytes, one more than the 0x10000 of the address
    // space, and a trace count of 201 is one more than the ring holds.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "it is not a machine-state file"},
        {"wrong magic", wrongMagic, "it is not a machine-state file"},
        {"header cut", good.substr(0, 12), "it is truncated: it ends inside its header"},
        {"truncated", good.substr(0, good.size() - 1), "it is truncated"},
        {"trailing bytes", good + "x", "it has 1 bytes after its end"},
        {"one byte flipped", flipped, "its checksum does not match: the file is damaged"},
        {"future version", future,
         "it was written by a newer version of the program (state format 2; this one reads up to 1)"},
        {"version 0", FileOf(sections, 0), "its state format 0 is not one this program knows"},
        {"missing section", FileOf(without), "it has no section 'PROG'"},
        {"section twice", FileOf(twice), "it holds the section 'MACH' twice"},
        {"unknown section", FileOf(unknown), "it holds a section 'ZZZZ' this program does not know"},
        {"oversized count", Replaced(sections, "EXEC", U32Bytes(0xFFFFFFFF)),
         "section 'EXEC': it counts 4294967295 records where there is room for 0"},
        {"oversized trace", Replaced(sections, "TRAC", std::string(8, '\0') + U32Bytes(0) + U32Bytes(201)),
         "section 'TRAC': the trace ring's position 0 and count 201 do not fit its 200 entries"},
        {"oversized text", Replaced(sections, "PROG", U32Bytes(0x7FFFFFFF)),
         "section 'PROG': a text of 2147483647 bytes is longer than any the program writes"},
        {"short memory", Replaced(sections, "MEMO", std::string(100, '\0')),
         "section 'MEMO': it ends in the middle of a section"},
        {"long memory", Replaced(sections, "MEMO", std::string(0x10001, '\0')),
         "section 'MEMO' has 1 bytes past what it holds"},
        {"listing line", EncodeState(badLine), "section 'TRAC': an entry names listing line 32768 of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clSavedMachine saved;
        saved.m_programPath = "untouched";
        const std::string why = DecodeState(c.bytes, saved);
        // Compares as many characters as the expected text has, since some messages go on after
        // it.
        EXPECT_EQ(why.substr(0, std::string(c.message).size()), c.message);
        EXPECT_EQ(saved.m_programPath, "untouched");
        EXPECT_TRUE(saved.m_memory.empty());
    }
}

// Values a section may not hold, each in a file whose checksum is right.
TEST_F(StateFileTest, RefusesValuesOutOfRange) {
    BuildBusyMachine();
    const auto sections = SectionsOf(EncodeState(m.CaptureState()));
    // Overwrites bytes from offset at in one section and keeps its length; FileOf then works out
    // the checksum again, so the value itself has to be refused.
    const auto patched = [&](const std::string& tag, std::size_t at, std::initializer_list<uint8_t> bytes) {
        auto changed = sections;
        for (auto& section : changed)
            if (section.first == tag)
                for (uint8_t b : bytes) section.second[at++] = static_cast<char>(b);
        return FileOf(changed);
    };
    // STOP: the first watchpoint's first, last, kind; the second's; then the condition's text.
    const struct {
        // STOP begins with a 4-byte count, then 10 bytes for each watchpoint: first and last
        // address of 2 bytes each, then the kind at 4 + 4 = 8. The condition's text starts at 4 +
        // 2 * 10 + 4 + 2 + 4 = 34, behind the condition count, the address and the text length.
        // The range bytes 07 A0 05 A0 read as 0xA007 to 0xA005.
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"joystick", patched("MACH", 16 + 16 + 6, {5, 0}),
         "section 'MACH': the joystick position 5 is not 0 to 4"},
        {"bool", patched("MACH", 16 + 16 + 14, {2}), "section 'MACH': a yes-or-no byte holds 2"},
        {"watch kind", patched("STOP", 4 + 4, {7}), "section 'STOP': a watchpoint of unknown kind 7"},
        {"watch range", patched("STOP", 4, {0x07, 0xA0, 0x05, 0xA0}),
         "section 'STOP': a watchpoint's range ends before it starts"},
        {"condition", patched("STOP", 4 + 2 * 10 + 4 + 2 + 4, {'?'}),
         "section 'STOP': the condition '?1 >= 2'"},
        {"stop kind", patched("WHY ", 0, {99}), "section 'WHY ': a stop of unknown kind 99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clSavedMachine saved;
        const std::string why = DecodeState(c.bytes, saved);
        EXPECT_EQ(why.substr(0, std::string(c.message).size()), c.message) << why;
    }
}

TEST(StateFileNames, RecognisesTheExtensionInAnyCase) {
    EXPECT_TRUE(IsStateFile("a/stop.brstate"));
    EXPECT_TRUE(IsStateFile("STOP.BRSTATE"));
    EXPECT_FALSE(IsStateFile("stop.hex"));
    EXPECT_FALSE(IsStateFile("brstate"));
}

// The text after the colon is the system's own for the failure. The second path exists but is a
// directory, so it has to be refused even though it is there.
TEST(StateFileReading, SaysWhyAFileCannotBeRead) {
    clSavedMachine saved;
    std::string error;
    EXPECT_FALSE(ReadStateFile("/nonexistent/x.brstate", saved, error));
    EXPECT_EQ(error, "cannot read the file: No such file or directory");
    EXPECT_FALSE(ReadStateFile("/", saved, error));
    EXPECT_EQ(error, "cannot read the file: Is a directory");
}

}  // namespace
