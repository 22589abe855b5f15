// run --watch and --break-if on a program whose accesses are checked by hand: where the run stops, the
// trace entry it leaves, and the messages of bad specs.
#include <sstream>

#include "tests/cli/cli_fixture.h"

namespace {

// 0000 LD.W R0, #0x1234
// 0003 LD.W R1, 0xA004      Rd.W@A004
// 0006 ST.B 0xA005, R0      Wr.B@A005
// 0009 ST.W 0xA006, R0      Wr.B@A006, Wr.B@A007
// 000C JMP 0x000C
const std::vector<uint8_t> kAccesses = {0xD0, 0x34, 0x12, 0xB1, 0x04, 0xA0, 0xBC, 0x05,
                                        0xA0, 0xB8, 0x06, 0xA0, 0xF3, 0x0C, 0x00};

// The program of kAccesses written with names: data is 0xA004, so data+1 is 0xA005, data+2 is
// 0xA006, and stay falls at 0x000C. Keep the two in step, since the stops expected of this source
// are worked out from the same addresses.
const char* const kStopsSource =
    "        .equ    data, 0xA004\n"
    "        LD.W    R0, #0x1234\n"
    "        LD.W    R1, data\n"
    "        ST.B    data+1, R0\n"
    "        ST.W    data+2, R0\n"
    "stay:   JMP     stay\n";

// One run and where it must end. The pc is that of the next instruction, not of the one that
// caused the stop, and options needs at least two elements because its second one labels a
// failure.
struct StopCase {
    std::vector<std::string> options;
    const char* pc;
    int instructions;
    const char* entry;  // the last trace entry before the final line
};

// The last trace entry and the PC and instruction count of the final line.
struct Stopped {
    std::string entry;
    std::string pc;
    // No execution counts -1 instructions, so output too short to read fails the comparison.
    int instructions = -1;
};

// Needs the output of a run with --trace, whose last line starts with "PC=" and ends with the
// instruction count.
Stopped Read(const std::string& out) {
    std::istringstream lines(out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    Stopped stopped;
    if (all.size() < 2) return stopped;
    const std::string& last = all.back();
    stopped.entry = all[all.size() - 2];
    // For a last line "PC=0009 ... INSTRUCTIONS=3" this takes the four digits after "PC=", and
    // below it the number after the last '=', giving "0009" and 3.
    stopped.pc = last.substr(3, 4);
    stopped.instructions = std::stoi(last.substr(last.rfind('=') + 1));
    return stopped;
}

TEST_F(CliTest, WatchAndBreakIfStopTheRunAfterTheRightInstruction) {
    const std::string program = Program("accesses.hex", 0, kAccesses);
    // A watchpoint stops after the access: ST.B at 0x0006 is the third instruction, so A005 ends
    // with PC 0009 and count 3. A condition stops before its instruction runs, so 0006 ends with
    // count 2 and the write to A005 never happens. A spec without a kind watches writes only,
    // which is why plain A004 misses the read there. ST.W logs two byte writes, so a range from
    // A007 catches the second one.
    const StopCase cases[] = {
        {{"--watch", "A005"}, "0009", 3, "WATCHPOINT Wr.B@A005"},
        {{"--watch", "a005:w"}, "0009", 3, "WATCHPOINT Wr.B@A005"},
        {{"--watch", "0xA004:r"}, "0006", 2, "WATCHPOINT Rd.W@A004"},
        {{"--watch", "0xA005:r"}, "000C", 6, "HALT"},  // the word read is logged at A004 only
        {{"--watch", "A005:rw"}, "0009", 3, "WATCHPOINT Wr.B@A005"},
        {{"--watch", "A006-A007:rw"}, "000C", 4, "WATCHPOINT Wr.B@A006"},
        {{"--watch", "A007-A0FF"}, "000C", 4, "WATCHPOINT Wr.B@A007"},
        {{"--watch", "A000-A003:rw", "--watch", "A004"}, "000C", 6, "HALT"},
        {{"--watch", "A007", "--watch", "A004:r"}, "0006", 2, "WATCHPOINT Rd.W@A004"},
        {{"--watch", "0000-7FFF:rw"}, "000C", 6, "HALT"},  // fetches are no accesses
        {{"--break-if", "000C:R0 == 0x1234"}, "000C", 4, "BREAKPOINT"},
        {{"--break-if", "C:[A006].W==1234"}, "000C", 4, "BREAKPOINT"},
        {{"--break-if", "000C:R0 != 0x1234"}, "000C", 6, "HALT"},
        {{"--break-if", "0006:R0 == 1234", "--watch", "A005"}, "0006", 2, "BREAKPOINT"},
    };
    for (const StopCase& c : cases) {
        // The program ends in a jump to itself, so the limit is what ends a run that nothing
        // stops: four instructions, then the jump twice, give PC 000C, count 6 and "HALT".
        std::vector<std::string> args = {"run", program, "--trace", "--max-steps", "6"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult r = Run(args);
        SCOPED_TRACE(c.options[1]);
        ASSERT_EQ(r.status, 0) << r.err;
        const Stopped stopped = Read(r.out);
        EXPECT_EQ(stopped.entry, c.entry);
        EXPECT_EQ(stopped.pc, c.pc);
        EXPECT_EQ(stopped.instructions, c.instructions);
    }
}

TEST_F(CliTest, WatchAcceptsNamesOfASourceProgram) {
    WriteFile(dir / "accesses.s", kStopsSource);
    // The first '-' parts two expressions here, so the range is 0xA005 to 0xA006 and the byte
    // write at 0x0006 is the first to hit it.
    const CliResult byName = Run({"run", "accesses.s", "--watch", "data+1-data+2", "--trace"});
    ASSERT_EQ(byName.status, 0) << byName.err;
    const Stopped stopped = Read(byName.out);
    EXPECT_EQ(stopped.entry, "WATCHPOINT Wr.B@A005");
    EXPECT_EQ(stopped.pc, "0009");
    // R1 == R1 holds whatever was loaded, so the condition must act just like a plain breakpoint
    // at the same label.
    EXPECT_EQ(Run({"run", "accesses.s", "--break-if", "stay:R1 == R1"}).out,
              Run({"run", "accesses.s", "--break", "stay"}).out);
}

// Each command is refused before anything is printed on standard output. The last two specs are
// well formed, so it is the step command that makes them errors.
TEST_F(CliTest, BadWatchAndBreakIfSpecsAreUsageErrorsThatSayWhy) {
    const std::string program = Program("accesses.hex", 0, kAccesses);
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"run", program, "--watch", "A005:x"}, "--watch 'A005:x': the kind after ':' is r, w or rw"},
        {{"run", program, "--watch", "A005-"}, "--watch needs ADDR or ADDR-END, not 'A005-'"},
        {{"run", program, "--watch", "-A005"}, "--watch needs ADDR or ADDR-END, not '-A005'"},
        {{"run", program, "--watch", "A007-A005"}, "--watch 'A007-A005': the end is below the start"},
        {{"run", program, "--watch", "A0G5"}, "bad hexadecimal value 'A0G5' for --watch"},
        {{"run", program, "--break-if", "0010"}, "--break-if needs ADDR:CONDITION, not '0010'"},
        {{"run", program, "--break-if", "0010:R0 = 1"},
         "--break-if '0010:R0 = 1': \"=\" is not a comparison; use \"==\""},
        {{"run", program, "--break-if", "0010:"}, "--break-if '0010:': empty condition"},
        {{"run", program, "--break-if", "xyz:Z"}, "bad hexadecimal value 'xyz' for --break-if"},
        {{"step", program, "--count", "1", "--watch", "A005"}, "--watch is an option of run only"},
        {{"step", program, "--count", "1", "--break-if", "0:Z"}, "--break-if is an option of run only"},
    };
    for (const auto& [args, message] : cases) {
        const CliResult r = Run(args);
        SCOPED_TRACE(message);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Only the first line of standard error is compared, so text after it may change freely.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("brontium-cli: ") + message);
    }
}

}  // namespace
