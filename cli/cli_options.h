// The arguments of the run and step commands.
//
// ParseExecOptions fills a clExecOptions from the arguments after the command name and returns an empty
// string, or the reason why the arguments are wrong. Values and addresses are hexadecimal words, with
// or without "0x", in either case (ParseHexWord in hex_number.h); counts are decimal (ParseCount). Addresses
// may also be names of a program assembled from a source (cli_address.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_address.h"
#include "cli/cli_command.h"
#include "simulator/machine/cl_final_state.h"
#include "simulator/machine/cl_stops.h"

enum class ExecMode { kRun, kStep };

struct clRegisterSetting {
    int m_reg;  // REG_R0 .. REG_PS
    uint16_t m_value;
};

struct clExecOptions;

// A --watch as given: its range's address texts wait for the program's names like other addresses.
struct clWatchOption {
    clAddressRangeText m_range;
    clWatchKind m_kind;
};

// A --break-if as given: the address text waits; the condition is parsed at once.
struct clBreakIfOption {
    std::string m_address;
    clCondition m_condition;
};

// An address option whose text waits for the program's names (cli_address.h).
struct clPendingAddress {
    std::string m_option;
    std::string m_text;
    std::vector<uint16_t> clExecOptions::*m_into;
};

struct clExecOptions {
    std::string m_program;
    // step: the number of steps; not set when --count is missing.
    std::optional<long long> m_count;
    // run: halt after this many steps; 0 for no limit.
    long long m_maxSteps = 0;
    std::vector<uint16_t> m_breakpoints;
    // --watch and --break-if whose addresses wait; once resolved they move to m_watchpoints and
    // m_conditions.
    std::vector<clWatchOption> m_pendingWatches;
    std::vector<clBreakIfOption> m_pendingBreakIfs;
    std::vector<clWatchpoint> m_watchpoints;
    std::vector<clConditionalBreakpoint> m_conditions;
    // Address options of a source program, resolved once it is assembled.
    std::vector<clPendingAddress> m_pendingAddresses;
    std::vector<clRegisterSetting> m_settings;
    uint16_t m_vectorBase = 0x0000;
    bool m_vectorBaseGiven = false;
    bool m_breakOnLowInvalid = true;
    bool m_breakOnHighInvalid = true;
    std::optional<uint16_t> m_input;
    bool m_trace = false;
    // Print why the execution ended, one line on standard error.
    bool m_why = false;
    // Print the final state as one JSON object instead of the trace and the last line.
    bool m_json = false;
    // --dump ranges whose ends wait, then the resolved ranges the JSON object shows, in order.
    std::vector<clAddressRangeText> m_pendingDumps;
    std::vector<clDumpRange> m_dumps;
    std::optional<std::string> m_statsPath;
    // Steps to go back after executing; not set without --back.
    std::optional<long long> m_back;
    // Steps of history to keep; not set without --history.
    std::optional<long long> m_history;
    // --load-state: start from this machine-state file; m_program, if given, then loads over it.
    std::optional<std::string> m_loadState;
    // --save-state: write the machine where the execution ends.
    std::optional<std::string> m_saveState;
};

std::string ParseExecOptions(const clCliArgs& args, ExecMode mode, clExecOptions& options);

bool ParseCount(std::string_view text, long long& value);
