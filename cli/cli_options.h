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

#include "cli_command.h"

enum class ExecMode { kRun, kStep };

struct clRegisterSetting {
    int m_reg;  // REG_R0 .. REG_PS
    uint16_t m_value;
};

struct clExecOptions;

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
    // Address options of a source program, resolved once it is assembled.
    std::vector<clPendingAddress> m_pendingAddresses;
    std::vector<clRegisterSetting> m_settings;
    uint16_t m_vectorBase = 0x0000;
    bool m_breakOnLowInvalid = true;
    bool m_breakOnHighInvalid = true;
    std::optional<uint16_t> m_input;
    bool m_trace = false;
    std::optional<std::string> m_statsPath;
};

std::string ParseExecOptions(const clCliArgs& args, ExecMode mode, clExecOptions& options);

bool ParseCount(std::string_view text, long long& value);
