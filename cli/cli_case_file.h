// The case file of the test command: a TOML file of test cases that grade a program.
//
//   program = "calculator.s"      # the default program, relative to the case file
//   max_steps = 100000            # the default step limit of every case
//   [[case]]
//   name = "the sum"
//   registers = { R0 = 0x10, C = 1 }
//   until = "done"
//   expect = ["R0 == 0x30", "stop == until"]
//
// ReadCaseFile reads and checks the whole file before anything runs: every key, every value's range and
// every expectation's syntax. Addresses may be names of the program, so they stay text until a program
// is known (cli_case_run.h resolves them for each program). An error names its place as
// "FILE:LINE:COLUMN: message".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulator/machine/cl_condition.h"

struct clSavedMachine;

// Memory set before the run: bytes, or little-endian words, from an address or a name.
struct clMemorySetting {
    std::string m_address;
    std::vector<uint16_t> m_values;
    bool m_words = false;
};

// A change of the inputs at the start of a step (0: before the first instruction).
struct clInputChange {
    long long m_step = 0;
    // The whole input word.
    std::optional<uint16_t> m_switches;
    // 0 centre, 1 up, 2 down, 3 left, 4 right, as clSimulator::SelectJoystick takes it.
    std::optional<int> m_joystick;
};

enum class clExpectKind : uint8_t { Condition, Steps, Cycles, Stop };

// One entry of expect.
struct clExpectation {
    // As written, for the reports.
    std::string m_text;
    clExpectKind m_kind = clExpectKind::Condition;
    // Steps, Cycles and Stop: the comparison (Stop: Equal or NotEqual) and the value compared with.
    clComparison m_comparison = clComparison::Equal;
    uint64_t m_count = 0;
    std::string m_stop;
};

struct clTestCase {
    std::string m_name;
    // The machine-state file the case starts from, as a path usable from the working directory; empty
    // for a fresh machine. Its machine is read once, into clCaseFile::m_states.
    std::string m_state;
    long long m_points = 1;
    uint32_t m_seed = 0;
    long long m_maxSteps = 0;
    std::optional<uint16_t> m_vectorBase;
    // Register index (REG_R0 .. REG_PC) and value.
    std::vector<std::pair<int, uint16_t>> m_registers;
    // Flag (its PS mask) and whether it is set: after the other registers, before PC.
    std::vector<std::pair<unsigned, bool>> m_flags;
    std::vector<clMemorySetting> m_memory;
    // Sorted by step.
    std::vector<clInputChange> m_inputs;
    // Watchpoints as --watch takes them.
    std::vector<std::string> m_watches;
    // The address or name the run must reach; empty for none.
    std::string m_until;
    std::vector<clExpectation> m_expect;
};

struct clCaseFile {
    std::string m_path;
    // The default program, as a path usable from the working directory; empty when the file names none.
    std::string m_program;
    std::vector<clTestCase> m_cases;
    // The machines of the cases' state files by path, read when the file is read; shared by the threads,
    // which only read them.
    std::map<std::string, std::shared_ptr<const clSavedMachine>> m_states;
};

// The step limit of a case when neither it nor the file gives one.
inline constexpr long long kDefaultMaxSteps = 1000000;

// The words that expect's "stop" compares with: the runner's stop kinds, and until and timeout.
bool IsStopWord(const std::string& word);

// Reads path into file; returns an empty string or "FILE:LINE:COLUMN: message".
std::string ReadCaseFile(const std::string& path, clCaseFile& file);

// The text of a condition of expect with each [name] replaced by the address resolve gives for it (a
// register in brackets stays). resolve returns an empty string or why the name is no address; the first
// such reason is returned and text is left unfinished.
std::string ResolveConditionNames(const std::string& text,
                                  const std::function<std::string(const std::string&, uint16_t&)>& resolve,
                                  std::string& resolved);
