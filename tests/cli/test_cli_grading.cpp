// The test command: case files, the four report formats, failures and their reasons, step limits and
// timeouts, inputs at given steps, -j, and Ctrl+C.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/cli/cli_fixture.h"

namespace {

// The directories come from macros set at build time. kExamples is defined first because the two
// paths after it are built from it, and objects in one file are initialized from top to bottom.
const std::string kExamples = BRONTIUM_EXAMPLES_DIR;
const std::string kCalculatorCases = kExamples + "/calculator.tests.toml";
const std::string kCalculator = kExamples + "/calculator.s";
// The macro is wrapped in std::string because + cannot join two string literals.
const std::string kWrongCalculator = std::string(BRONTIUM_GRADING_DIR) + "/calculator_wrong.s";

// A loop that copies the input word into R0: LD.W R0, 0x8032 at 0x0000, JMP 0x0000 at 0x0003.
constexpr const char* kInputLoop = "loop:   LD.W    R0, 0x8032\n        JMP     loop\n";

class GradingTest : public CliTest {
protected:
    // The arguments are taken by value, so putting "test" in front leaves the caller's vector as
    // it was. The tests below rely on that when they extend one vector and call again.
    CliResult Grade(std::vector<std::string> args) {
        args.insert(args.begin(), "test");
        return Run(args);
    }
};

// One argument vector serves all three graded runs: text first, then "--format json" is appended,
// then the last element is replaced by "tap". The order of these steps matters, since args.back()
// is the format only after the append.
TEST_F(GradingTest, EveryFormatReportsPassesFailuresPointsAndTheExitStatus) {
    // The calculator passes its 10 cases (12 points); the wrong copy fails 4 of them (5 points).
    const CliResult pass = Grade({kCalculatorCases, kCalculator});
    // Status 0 means that no case failed. The same cases give 1 below as soon as one program has
    // failures.
    EXPECT_EQ(pass.status, 0) << pass.err;
    EXPECT_NE(pass.out.find("  points: 12/12\n10 passed, 0 failed\n"), std::string::npos) << pass.out;

    const std::vector<std::string> both = {kCalculatorCases, kCalculator, kWrongCalculator};
    std::vector<std::string> args = both;
    const CliResult text = Grade(args);
    EXPECT_EQ(text.status, 1) << text.err;
    // -300 * 200 is 0xFFFF15A0. A multiplication without sign takes -300 as 0xFED4 = 65236, and
    // 65236 * 200 = 13047200 = 0x00C715A0. Both results share the low word 0x15A0, so only the
    // check of the high word at 0xA006 can tell them apart.
    EXPECT_NE(text.out.find("  FAIL  -300 * 200 signed is -60000 (0xFFFF15A0)  (0/2 points)\n"
                            "        expected [0xA006].W == 0xFFFF, got [0xA006].W = 0x00C7\n"),
              std::string::npos)
        << text.out;
    // The step count after "after" is left out here; the JSON report below pins it to 47.
    EXPECT_NE(text.out.find("        stopped: until 0x0066 (done) after "), std::string::npos);
    EXPECT_NE(text.out.find("        trace:  "), std::string::npos);
    // This summary belongs to the wrong copy, 12 - 5 = 7 points, while the totals span both
    // programs: 10 + 6 passed and 0 + 4 failed.
    EXPECT_NE(text.out.find("  points: 7/12\n16 passed, 4 failed\n"), std::string::npos) << text.out;

    args.insert(args.end(), {"--format", "json"});
    const CliResult json = Grade(args);
    EXPECT_EQ(json.status, 1);
    const nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["passed"], 16);
    EXPECT_EQ(report["failed"], 4);
    // Programs are reported in command-line order, so index 1 is the wrong copy.
    const nlohmann::json& wrong = report["programs"][1];
    EXPECT_EQ(wrong["program"], kWrongCalculator);
    EXPECT_EQ(wrong["points"], 7);
    EXPECT_EQ(wrong["max_points"], 12);
    const nlohmann::json& signedProduct = wrong["cases"][1];
    EXPECT_FALSE(signedProduct["pass"]);
    EXPECT_EQ(signedProduct["stop"], "until");
    EXPECT_EQ(signedProduct["steps"], 47);
    // The first word matches by chance; the high word shows the unsigned product's 0x00C7.
    ASSERT_EQ(signedProduct["failures"].size(), 1u);
    EXPECT_EQ(signedProduct["failures"][0]["expect"], "[0xA006].W == 0xFFFF");
    // "actual" is an object keyed by the operand as the report writes it, and its value is a
    // number, not the hexadecimal text of the other formats.
    EXPECT_EQ(signedProduct["failures"][0]["actual"]["[0xA006].W"], 0x00C7);
    EXPECT_TRUE(report["programs"][0]["cases"][0]["pass"]);

    // Replaces "json", which the insert above left as the last argument.
    args.back() = "tap";
    const CliResult tap = Grade(args);
    EXPECT_EQ(tap.status, 1);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // plan 1..20 must come before any point and counts 10 cases for each of 2 programs.
    EXPECT_EQ(tap.out.rfind("TAP version 14\n1..20\n# " + kCalculator + "\nok 1 - 1234 * 567", 0), 0u)
        << tap.out;
    // Numbering does not restart with the second program: its first case is 10 + 1 = 11, and the
    // signed product, its second case, is 12.
    EXPECT_NE(tap.out.find("\n# " + kWrongCalculator + "\nok 11 - 1234 * 567"), std::string::npos);
    EXPECT_NE(tap.out.find("\nnot ok 12 - -300 * 200 signed is -60000 (0xFFFF15A0)\n"
                           "  ---\n  message: \"expected [0xA006].W == 0xFFFF, got [0xA006].W = 0x00C7\"\n"),
              std::string::npos)
        << tap.out;
    // The anchor keeps "# program" headings and the indented diagnostics out of the count, so only
    // real test points are compared with the plan of 20.
    const std::regex point("^(not )?ok [0-9]+ - ");
    std::istringstream lines(tap.out);
    int points = 0;
    for (std::string line; std::getline(lines, line);) points += std::regex_search(line, point) ? 1 : 0;
    EXPECT_EQ(points, 20);
}

TEST_F(GradingTest, NamesAreEscapedInTap) {
    WriteFile(dir / "loop.s", kInputLoop);
    WriteFile(dir / "cases.toml",
              "program = \"loop.s\"\n[[case]]\nname = \"<a & \\\"b\\\"> # \\u0001\"\n"
              "max_steps = 2\nexpect = [\"R0 == 0x1234\"]\n");
    const CliResult tap = Grade({"cases.toml", "--format", "tap"});
    EXPECT_NE(tap.out.find("not ok 1 - <a & \"b\"> \\#  \n"), std::string::npos) << tap.out;
}

// Positions are line:column, both from 1. An unknown name is reported where the name stands, a bad
// value where the value stands: in "registers = { PS = 0x100 }" PS is at column 15, but the error
// names column 20, where 0x100 begins. Inside a list it is the element, so 256 in "[1, 256]" is at
// column 26.
TEST_F(GradingTest, CaseFileErrorsNameTheirPlaceAndExit2) {
    // Each error is only the beginning of the expected message. Some rows stop early, such as the
    // first, which fixes the line of the syntax error but neither its column nor its wording.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"[[case]\n", "cases.toml:1:"},
        {"[[case]]\nnmae = \"x\"\n", "cases.toml:2:1: unknown key 'nmae' in [[case]]"},
        {"[[case]]\nregisters = { R9 = 1 }\n", "cases.toml:2:15: unknown register 'R9'"},
        {"[[case]]\nregisters = { PS = 0x100 }\n", "cases.toml:2:20: registers.PS is an integer, 0 to 255"},
        {"[[case]]\nbytes = { \"0xA000\" = [1, 256] }\n",
         "cases.toml:2:26: bytes.\"0xA000\" is an integer, 0 to 255"},
        {"[[case]]\nexpect = [\"R0 = 1\"]\n",
         "cases.toml:2:11: expect \"R0 = 1\": \"=\" is not a comparison"},
        {"[[case]]\nexpect = [\"stop == finished\"]\n",
         "cases.toml:2:11: expect \"stop == finished\": 'finished'"},
        {"[[case]]\ninputs = [ { step = 1, joystick = \"north\" } ]\n",
         "cases.toml:2:35: inputs.joystick is"},
        {"[[case]]\nwatch = [\"A000:x\"]\n", "cases.toml:2:10: watch: --watch 'A000:x'"},
        {"max_steps = 0\n[[case]]\n", "cases.toml:1:13: max_steps is an integer, at least 1"},
        {"program = \"loop.s\"\n", "cases.toml:1:1: the file has no [[case]]"},
    };
    // The program exists and assembles, so the case file is the only thing that can be refused.
    WriteFile(dir / "loop.s", kInputLoop);
    for (const auto& c : cases) {
        WriteFile(dir / "cases.toml", c.text);
        const CliResult r = Grade({"cases.toml", "loop.s"});
        EXPECT_EQ(r.status, 2) << c.text;
        // Nothing may reach standard output, so a reader of the report never gets part of one for
        // a bad case file.
        EXPECT_EQ(r.out, "") << c.text;
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << c.text << "\n" << r.err;
    }
}

// A program that does not assemble is a failed submission, not a wrong command: the status is 1
// and a full report is still written, unlike the status 2 of a bad case file.
TEST_F(GradingTest, ASubmissionThatDoesNotAssembleFailsEveryCaseWithTheAssemblersErrors) {
    WriteFile(dir / "broken.s", "        LD.W    R0, #1\n        FROB    R0\n");
    const CliResult r = Grade({kCalculatorCases, "broken.s", "--format", "json"});
    EXPECT_EQ(r.status, 1);
    const nlohmann::json report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["failed"], 10);
    const nlohmann::json& first = report["programs"][0]["cases"][0];
    EXPECT_TRUE(first["stop"].is_null());
    EXPECT_EQ(first["reason"].get<std::string>().rfind("broken.s:2:", 0), 0u) << first["reason"];
}

// Three ways to end an endless loop. "limit" takes the file's max_steps of 1000 (0x3E8) and
// passes, since reaching the limit is no failure by itself. "until" names 0x0010, which a loop at
// 0x0000 and 0x0003 cannot reach. "runaway" overrides the limit with a number that fits a signed
// 64-bit integer but is far too large to run through, so only the timeout can end it.
TEST_F(GradingTest, AProgramThatNeverStopsEndsAtItsStepLimitOrItsTimeout) {
    WriteFile(dir / "loop.s", kInputLoop);
    WriteFile(dir / "cases.toml",
              "program = \"loop.s\"\nmax_steps = 1000\n"
              "[[case]]\nname = \"limit\"\nexpect = [\"stop == step_limit\", \"steps == 0x3E8\"]\n"
              "[[case]]\nname = \"until\"\nuntil = \"0x0010\"\n"
              "[[case]]\nname = \"runaway\"\nmax_steps = 9000000000000000000\n");
    const CliResult r = Grade({"cases.toml", "--timeout", "0.2", "--format", "json"});
    EXPECT_EQ(r.status, 1) << r.err;
    const nlohmann::json cases = nlohmann::json::parse(r.out)["programs"][0]["cases"];
    EXPECT_TRUE(cases[0]["pass"]);
    EXPECT_FALSE(cases[1]["pass"]);
    // This case has no expect line: missing the until address is enough to fail it.
    EXPECT_EQ(cases[1]["reason"], "did not reach until '0x0010': stopped: step_limit");
    EXPECT_FALSE(cases[2]["pass"]);
    EXPECT_EQ(cases[2]["stop"], "timeout");
    EXPECT_EQ(cases[2]["reason"].get<std::string>().rfind("timeout", 0), 0u);
}

// Case 1 ends after step 6, a JMP, so R0 still holds the 0x10 loaded at step 5; its inputs are
// listed out of order on purpose. Case 2 runs one step more and loads 0x20. Case 3 reads one word
// made of both inputs: 0xFFF0 from the switches and 0xD in the low four bits for "down". Case 4
// sets VBASE without PC and stops on an invalid PC; case 5 also sets PC = 0, so the load at 0x0000
// runs and leaves PC at 0x0003.
TEST_F(GradingTest, InputsApplyAtTheStartOfTheirStepAndSettingsAfterTheReset) {
    WriteFile(dir / "loop.s", kInputLoop);
    // Steps 1, 3, 5, 7 load the input word; the change at step 6 is seen by step 7 alone.
    WriteFile(
        dir / "cases.toml",
        "program = \"loop.s\"\n"
        "[[case]]\nmax_steps = 6\ninputs = [{ step = 6, switches = 0x20 }, { step = 0, switches = 0x10 }]\n"
        "expect = [\"R0 == 0x10\"]\n"
        "[[case]]\nmax_steps = 7\ninputs = [{ step = 0, switches = 0x10 }, { step = 6, switches = 0x20 }]\n"
        "expect = [\"R0 == 0x20\"]\n"
        "[[case]]\nmax_steps = 1\ninputs = [{ step = 0, switches = 0xFFF0, joystick = \"down\" }]\n"
        "expect = [\"R0 == 0xFFFD\"]\n"
        "[[case]]\nmax_steps = 1\nregisters = { VBASE = 0xFFF0 }\nexpect = [\"stop == invalid_pc\"]\n"
        "[[case]]\nmax_steps = 1\nregisters = { VBASE = 0xFFF0, PC = 0, R0 = 0x55, X = 1 }\n"
        "expect = [\"stop == step_limit\", \"PC == 0x0003\", \"X\"]\n");
    const CliResult r = Grade({"cases.toml"});
    // The checks are in the case file itself, so status 0 is the whole verdict. The report is
    // printed on failure to show which case broke.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// Three programs of ten cases give four jobs enough work to finish out of order. The outputs must
// still be equal byte for byte, so results have to appear in command-line order, not in order of
// completion.
TEST_F(GradingTest, ResultsAreTheSameForAnyNumberOfJobs) {
    const std::vector<std::string> args = {kCalculatorCases, kCalculator, kWrongCalculator,
                                           kCalculator,      "--format",  "json"};
    std::vector<std::string> one = args;
    one.insert(one.end(), {"-j", "1"});
    std::vector<std::string> four = args;
    four.insert(four.end(), {"-j", "4"});
    const CliResult a = Grade(one);
    const CliResult b = Grade(four);
    // The wrong copy makes the status 1. This also rules out two runs that are equal only because
    // both were refused.
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.out, b.out);
}

// One job makes the cases run in turn, so "quick" is done with its 10 steps well before the
// interrupt at 500 ms, while "endless" takes the file's huge limit and is still running then.
// RunCli is called directly to pass the interrupt along.
TEST_F(GradingTest, CtrlCWritesTheResultsOfTheFinishedCasesAndExits130) {
    WriteFile(dir / "loop.s", kInputLoop);
    WriteFile(dir / "cases.toml",
              "program = \"loop.s\"\nmax_steps = 9000000000000000000\n"
              "[[case]]\nname = \"quick\"\nmax_steps = 10\n[[case]]\nname = \"endless\"\n");
    const CliResult r = RunCli({"test", "cases.toml", "-j", "1", "--format", "json", "-o", "results.json"},
                               dir, InterruptAfter(std::chrono::milliseconds(500)));
    // 130 is the shell convention for an end by a signal: 128 plus SIGINT, which is 2.
    EXPECT_EQ(r.status, 130) << r.err;
    const nlohmann::json report = nlohmann::json::parse(ReadFile(dir / "results.json"));
    EXPECT_TRUE(report["interrupted"]);
    // The case that was cut off is left out rather than reported as failed. The size is asserted
    // because the next line reads element 0.
    ASSERT_EQ(report["programs"][0]["cases"].size(), 1u);
    EXPECT_EQ(report["programs"][0]["cases"][0]["name"], "quick");
}

TEST_F(GradingTest, WrongCommandLinesExit2) {
    // The empty row runs a bare "test", since Grade still puts the command name in front.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {kCalculatorCases, "--format", "xml"},
                                               {kCalculatorCases, "-j", "0"},
                                               {kCalculatorCases, "--timeout", "-1"},
                                               {kCalculatorCases, "--why"}}) {
        const CliResult r = Grade(args);
        // back() must not be called on an empty vector, hence the test for the first row.
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args.back());
        EXPECT_EQ(r.out, "");
    }
}

// R3=4321 is read as hexadecimal, so the case expects 0x4321. "from the state" also expects steps
// == 2: the count starts with the case and leaves out the 3 steps run before saving. "fresh" has
// the same expectation but no state, and its failure shows that R3 came from the state and does
// not carry over from the case before.
TEST_F(GradingTest, ACaseStartsFromAMachineStateWithTheProgramLoadedOverIt) {
    WriteFile(dir / "loop.s", kInputLoop);
    ASSERT_EQ(Run({"run", "loop.s", "--set", "R3=4321", "--max-steps", "3", "--save-state", "start.brstate"})
                  .status,
              0);
    WriteFile(dir / "cases.toml",
              "program = \"loop.s\"\n"
              "[[case]]\nname = \"from the state\"\nstate = \"start.brstate\"\nmax_steps = 2\n"
              "expect = [\"R3 == 0x4321\", \"steps == 2\"]\n"
              "[[case]]\nname = \"fresh\"\nmax_steps = 2\nexpect = [\"R3 == 0x4321\"]\n");
    const CliResult result = Grade({"cases.toml"});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("PASS  from the state"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("FAIL  fresh"), std::string::npos) << result.out;

    // The state's breakpoints stay; the case's watchpoints take the place of the state's watchpoints and
    // conditional breakpoints. Without that, the read at 0x0000 would stop the first case by the state's
    // watchpoint and the condition would stop the second before its breakpoint.
    ASSERT_EQ(Run({"run", "loop.s", "--max-steps", "1", "--break", "3", "--watch", "8032:r", "--break-if",
                   "0:R0 != 0x1234", "--save-state", "stops.brstate"})
                  .status,
              0);
    // "breakpoint" starts at 0x0000, runs the load and stops at 0x0003 after 1 step. "own watch"
    // starts on that breakpoint without stopping there: JMP, then the load, then the stop after 2
    // steps. Its watchpoint is for writes, and the loop only reads 0x8032, so it does not fire.
    WriteFile(dir / "stops.toml",
              "program = \"loop.s\"\n"
              "[[case]]\nname = \"breakpoint\"\nstate = \"stops.brstate\"\nmax_steps = 5\n"
              "expect = [\"stop == breakpoint\", \"steps == 1\"]\n"
              "[[case]]\nname = \"own watch\"\nstate = \"stops.brstate\"\nmax_steps = 5\n"
              "registers = { PC = 3 }\nwatch = [\"0x8032:w\"]\n"
              "expect = [\"stop == breakpoint\", \"steps == 2\"]\n");
    const CliResult stops = Grade({"stops.toml"});
    EXPECT_EQ(stops.status, 0) << stops.out;

    // A state that cannot be read is an error of the case file: nothing runs.
    WriteFile(dir / "start.brstate", "BRSTATE");
    const CliResult refused = Grade({"cases.toml"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    // cases.toml is unchanged, so 4:9 is the value of its state key. The "fresh" case needs no
    // state, yet it does not run either.
    EXPECT_EQ(refused.err.rfind("cases.toml:4:9: state \"start.brstate\": it is not a machine-state file", 0),
              0u)
        << refused.err;
}

}  // namespace
