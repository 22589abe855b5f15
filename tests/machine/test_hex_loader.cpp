// Intel HEX loading: what each kind of file leaves in memory, which messages it gives and whether it
// resets the machine.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/hex_loader.h"
#include "tests/machine/machine_fixture.h"

namespace {

// The shortest record there is: no data, address 0, type 01 and the checksum FF, which brings the
// sum of its bytes to 0 modulo 256.
const std::string kEnd = ":00000001FF\n";
// Two bytes 12 34 at 0x0010.
const std::string kData0010 = ":020010001234A8\n";
// One byte 56 at 0x0020.
const std::string kData0020 = ":010020005689\n";

const char* const kBadlyFormed = "Badly formed hex record";
const char* const kNoEnd = "Error in, or end of, file before finding end record.";

struct LoadCase {
    // Also used as the last part of the gtest name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    // A std::string rather than a C string, because some cases contain NUL bytes.
    std::string text;
    std::vector<std::string> messages;
    bool reachesEnd;
    // Bytes expected in memory afterwards; every other byte keeps the fixture's 0xFF.
    std::vector<std::pair<int, uint8_t>> stored;
    // The line a load that does not reach its end record stops at.
    int stopLine = 0;
};

// The case's name, so a failing case and the test list name it instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class HexLoadTest : public MachineTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HexLoadTest, StoresRecordsReportsAndResetsOnlyAtTheEndRecord) {
    const LoadCase& c = GetParam();
    // A trace entry of its own shows whether the load reset the machine.
    ResetQuietly();
    m.AppendTrace("BEFORE");
    // A PC that no reset gives here, so finding it unchanged later proves that the load left the
    // registers alone.
    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0x4321;

    std::istringstream in(c.text);
    clHexStop stop;
    EXPECT_EQ(LoadIntelHex(in, m, host, &stop), c.reachesEnd);
    // A load that reaches its end record leaves the line at 0, the default of stopLine.
    EXPECT_EQ(stop.m_line, c.stopLine);
    // The end-of-file mark goes with the missing end record alone; a bad record sets the line but
    // not the mark.
    EXPECT_EQ(stop.m_endOfFile, c.messages == std::vector<std::string>{kNoEnd});

    EXPECT_EQ(host.m_messages, c.messages);
    // Starting from all NOPs means that a byte stored at a wrong address is caught as well as one
    // that is missing.
    std::vector<uint8_t> expected(clSimulator::kMemorySize, kNop);
    for (const auto& [address, byte] : c.stored) expected[address] = byte;
    std::vector<uint8_t> actual(m.Memory(), m.Memory() + clSimulator::kMemorySize);
    for (int address = 0; address < clSimulator::kMemorySize; ++address) {
        // ASSERT stops at the first wrong address and names it, where comparing whole vectors
        // would print both of them.
        ASSERT_EQ(actual[address], expected[address]) << "at address " << address;
    }
    if (c.reachesEnd) {
        // A reset clears the trace and adds its own entry, so BEFORE is gone. Without a reset both
        // entries remain, newest first.
        EXPECT_EQ(Trace(), std::vector<std::string>{"RESET"});
        EXPECT_EQ(m.Registers()[REG_PC], 0x0000);
        // ResetQuietly emptied the hints before the load, so this one comes from the load's own
        // reset.
        EXPECT_EQ(host.m_hints.size(), 1u);
    } else {
        EXPECT_EQ(Trace(), (std::vector<std::string>{"BEFORE", "RESET"}));
        EXPECT_EQ(m.Registers()[REG_PC], 0x4321);
        EXPECT_TRUE(host.m_hints.empty());
    }
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// An end record padded with digit pairs to a line of exactly length characters.
std::string PaddedEnd(std::size_t length) {
    // The first 11 characters are the end record without its line end. The length must be at least
    // 11, or the subtraction wraps round, and odd, so that whole digit pairs follow the colon: 549
    // adds 538 zeros, or 269 pairs.
    return kEnd.substr(0, 11) + std::string(length - 11, '0') + "\n";
}

const char kJunk[] = {0x7F, 'E', 'L', 'F', 2, 1, 0, 0, ':', '\xFF', '\xFE', '\n', '\n'};

const std::vector<std::pair<int, uint8_t>> kBoth = {{0x10, 0x12}, {0x11, 0x34}, {0x20, 0x56}};

// A wrong length skips its record and the load goes on to the end record, but the other errors
// stop it. Bytes are stored before the checksum is compared: 56 with checksum FF instead of 89
// stays in memory, while the record for 0x0030 after it is never read. The two unhandled types
// carry right checksums, so only their type can be the reason. In an end record the length,
// address, data and checksum are not looked at.
INSTANTIATE_TEST_SUITE_P(
    Files, HexLoadTest,
    ::testing::Values(
        LoadCase{"OnlyEndRecord", kEnd, {}, true, {}},
        LoadCase{"DataThenEnd", kData0010 + kData0020 + kEnd, {}, true, kBoth},
        LoadCase{"CrLfLineEnds", ":020010001234A8\r\n:010020005689\r\n:00000001FF\r\n", {}, true, kBoth},
        LoadCase{"LastLineWithoutLineEnd", kData0010 + ":00000001FF", {}, true, {{0x10, 0x12}, {0x11, 0x34}}},
        LoadCase{
            "LowerCaseDigits", ":02a00000abcde6\n:00000001ff\n", {}, true, {{0xA000, 0xAB}, {0xA001, 0xCD}}},
        LoadCase{
            "WrapsPastTopOfMemory", ":02FFFF00ABCD88\n" + kEnd, {}, true, {{0xFFFF, 0xAB}, {0x0000, 0xCD}}},
        LoadCase{"EndRecordFieldsIgnored",
                 kData0010 + ":0412340199999999AA\n",
                 {},
                 true,
                 {{0x10, 0x12}, {0x11, 0x34}}},
        LoadCase{"LengthWrongSkipsRecordOnly",
                 kData0010 + ":030020005689CC\n" + kData0020 + kEnd,
                 {"Badly formed hex record (length wrong)"},
                 true,
                 kBoth},
        LoadCase{"ChecksumMismatchKeepsItsBytes",
                 kData0010 + ":0100200056FF\n" + ":0100300077FF\n" + kEnd,
                 {"Checksum mismatch"},
                 false,
                 kBoth,
                 2},
        LoadCase{"ExtendedAddressRecord",
                 kData0010 + ":020000040001F9\n" + kData0020 + kEnd,
                 {"Record type not handled (not 0 or 1)"},
                 false,
                 {{0x10, 0x12}, {0x11, 0x34}},
                 2},
        LoadCase{"StartAddressRecord",
                 ":0400000500001000E7\n" + kEnd,
                 {"Record type not handled (not 0 or 1)"},
                 false,
                 {},
                 1},
        LoadCase{"NoEndRecord", kData0010 + kData0020, {kNoEnd}, false, kBoth, 2},
        LoadCase{"EmptyFile", "", {kNoEnd}, false, {}, 1},
        LoadCase{"MissingColon",
                 kData0010 + "020020001234A8\n" + kEnd,
                 {kBadlyFormed},
                 false,
                 {{0x10, 0x12}, {0x11, 0x34}},
                 2},
        LoadCase{"EmptyLine", "\n" + kEnd, {kBadlyFormed}, false, {}, 1},
        LoadCase{"TrailingBlank", ":00000001FF \n", {kBadlyFormed}, false, {}, 1},
        LoadCase{"OddLength", ":00000001FF0\n", {kBadlyFormed}, false, {}, 1},
        LoadCase{"TooShort", ":000000FF\n", {kBadlyFormed}, false, {}, 1},
        LoadCase{"NonHexDigit", ":0100200G5689\n", {kBadlyFormed}, false, {}, 1},
        LoadCase{"LoneCarriageReturn", ":00000001FF\r", {kBadlyFormed}, false, {}, 1},
        LoadCase{"NulInsideRecord", std::string(":00000001FF\0\0\n", 14), {kBadlyFormed}, false, {}, 1},
        LoadCase{"BinaryJunk", std::string(kJunk, sizeof kJunk), {kBadlyFormed}, false, {}, 1},
        // A record is read as at most 549 characters; a longer line is refused whole.
        LoadCase{"LongestLine", PaddedEnd(549), {}, true, {}},
        LoadCase{"LongestLineCrLf", PaddedEnd(549).insert(549, "\r"), {}, true, {}},
        LoadCase{"LineTooLong", PaddedEnd(551), {kBadlyFormed}, false, {}, 1},
        LoadCase{"EndlessLine", ":" + Repeat("0123456789", 200000), {kBadlyFormed}, false, {}, 1}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(HexStopText, NamesTheFileAndTheLine) {
    EXPECT_EQ(HexStopText("p.hex", {3, false}), "p.hex:3: the load stopped at this line");
    EXPECT_EQ(HexStopText("p.hex", {2, true}), "p.hex:2: the file ends here, before an end record");
    EXPECT_EQ(HexStopText("p.hex", {}), "");
}

TEST_F(MachineTest, LoadFromFileAndUnopenablePaths) {
    // The process number keeps test programs running at the same time out of each other's
    // directory.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("hex_loader_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "program.hex";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(file) << kData0020 << kEnd;

    EXPECT_TRUE(LoadIntelHexFile(file.string(), m, host));
    EXPECT_EQ(m.Memory()[0x20], 0x56);
    EXPECT_TRUE(host.m_messages.empty());

    EXPECT_FALSE(LoadIntelHexFile((dir / "missing.hex").string(), m, host));
    // A directory exists and can even be opened for reading on Linux, yet it must give the same
    // message as a missing file.
    EXPECT_FALSE(LoadIntelHexFile(dir.string(), m, host));
    EXPECT_EQ(host.m_messages, (std::vector<std::string>{"Could not open file.", "Could not open file."}));
    // Reached even when a check above fails, because they are all EXPECTs, so the directory does
    // not stay behind.
    std::filesystem::remove_all(dir);
}

}  // namespace
