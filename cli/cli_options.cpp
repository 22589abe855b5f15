/*
 * Turns the arguments of a command into a clExecOptions in one pass from left to right.
 * ParseExecOptions looks each option up in kOptionRules, checks that the command takes it, fetches
 * its value and calls the rule's handler, which stores the result or returns an error text. The
 * first error ends the pass and leaves the options partly filled. Checks that depend on several
 * arguments wait until the pass is over, as options may come in any order.
 */
#include "cli/cli_options.h"

#include <limits>

#include "cli/cli_address.h"
#include "cli/cli_dump_option.h"
#include "cli/cli_stop_options.h"
#include "model/emulator/emu_core.h"
#include "model/emulator/register_names.h"
#include "simulator/machine/program_file.h"
#include "tools/assembler/hex_number.h"

namespace {

// Splits at the first '=', so R0=1=2 hands 1=2 to ParseHexWord. The value is read before the name
// is looked up, so when both are wrong the message is about the value. Settings are appended, and
// repeated ones all stay in the list in the order given.
std::string ParseSetting(std::string_view text, clExecOptions& options) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return "--set needs REG=VALUE, not '" + std::string(text) + "'";
    const std::string_view name = text.substr(0, equals);
    uint16_t value = 0;
    if (!ParseHexWord(text.substr(equals + 1), value))
        return "bad hexadecimal value in --set " + std::string(text);
    const int reg = EMU_RegisterIndex(name);
    if (reg >= 0) {
        // PS holds 8 bits; a wider value keeps its low byte, as the registers view does.
        if (reg == REG_PS) value &= 0xFF;
        options.m_settings.push_back({reg, value});
        return {};
    }
    return "unknown register '" + std::string(name) + "' in --set (R0, R1, R2, R3, SP, PS or PC)";
}

// A decimal count for option. With a least of 0 any text that is no count is "bad"; otherwise the
// message names the least count.
std::string ParseCountOption(std::string_view option, std::string_view text, long long least,
                             long long& count) {
    const bool read = ParseCount(text, count);
    if (least == 0 && !read) return "bad count '" + std::string(text) + "' for " + std::string(option);
    // With a least of 1, both "abc" and "0" get this message. The 0 has been stored in count by
    // then, so a caller must not use count after an error.
    if (least > 0 && (!read || count < least)) {
        return std::string(option) + " needs a count of at least " + std::to_string(least) + ", not '" +
               std::string(text) + "'";
    }
    return {};
}

std::string ParseWordOption(std::string_view option, std::string_view text, uint16_t& value) {
    if (ParseHexWord(text, value)) return {};
    return "bad hexadecimal value '" + std::string(text) + "' for " + std::string(option);
}

// One option: its name, whether it takes a value, the command it belongs to (both when unset) and what
// it does with the value. A handler returns an empty string or the reason it refuses the value.
struct clOptionRule {
    const char* m_name;
    bool m_takesValue;
    std::optional<ExecMode> m_onlyFor;
    // A plain function pointer, so a lambda in the table cannot capture anything: those that
    // report errors spell out their option's name again.
    std::string (*m_apply)(std::string_view value, clExecOptions& options);
};

// Adding a row is enough for ParseExecOptions to accept a new option. Names have to be unique,
// since FindRule takes the first match.
constexpr clOptionRule kOptionRules[] = {
    {"--count", true, ExecMode::kStep,
     [](std::string_view value, clExecOptions& options) -> std::string {
         // emplace() sets the optional before the text is parsed, so --count 0 differs from a
         // missing --count. A repeated option starts over, and the last one wins.
         return ParseCountOption("--count", value, 0, options.m_count.emplace());
     }},
    {"--max-steps", true, ExecMode::kRun,
     [](std::string_view value, clExecOptions& options) -> std::string {
         return ParseCountOption("--max-steps", value, 1, options.m_maxSteps);
     }},
    {"--break", true, std::nullopt,
     [](std::string_view value, clExecOptions& options) -> std::string {
         return ParseAddressOption("--break", value, options, &clExecOptions::m_breakpoints);
     }},
    {"--watch", true, ExecMode::kRun, ParseWatchOption},
    {"--break-if", true, ExecMode::kRun, ParseBreakIfOption},
    {"--set", true, std::nullopt, ParseSetting},
    {"--vector-base", true, std::nullopt,
     [](std::string_view value, clExecOptions& options) -> std::string {
         uint16_t base = 0;
         if (!ParseHexWord(value, base) || (base != 0x0000 && base != 0xFFF0)) {
             return "--vector-base is 0000 or FFF0, not '" + std::string(value) + "'";
         }
         options.m_vectorBase = base;
         // 0000 is also the default, so only this flag tells a base that was asked for from one
         // left alone.
         options.m_vectorBaseGiven = true;
         return {};
     }},
    {"--no-break-low", false, std::nullopt,
     [](std::string_view, clExecOptions& options) -> std::string {
         options.m_breakOnLowInvalid = false;
         return {};
     }},
    {"--no-break-high", false, std::nullopt,
     [](std::string_view, clExecOptions& options) -> std::string {
         options.m_breakOnHighInvalid = false;
         return {};
     }},
    {"--input", true, std::nullopt,
     [](std::string_view value, clExecOptions& options) -> std::string {
         uint16_t input = 0;
         std::string error = ParseWordOption("--input", value, input);
         // Stored only on success, so a bad value never reaches m_input as 0.
         if (error.empty()) options.m_input = input;
         return error;
     }},
    {"--trace", false, std::nullopt,
     [](std::string_view, clExecOptions& options) -> std::string {
         options.m_trace = true;
         return {};
     }},
    {"--why", false, std::nullopt,
     [](std::string_view, clExecOptions& options) -> std::string {
         options.m_why = true;
         return {};
     }},
    {"--json", false, std::nullopt,
     [](std::string_view, clExecOptions& options) -> std::string {
         options.m_json = true;
         return {};
     }},
    {"--dump", true, std::nullopt, ParseDumpOption},
    {"--back", true, std::nullopt,
     [](std::string_view value, clExecOptions& options) -> std::string {
         return ParseCountOption("--back", value, 0, options.m_back.emplace());
     }},
    {"--history", true, std::nullopt,
     [](std::string_view value, clExecOptions& options) -> std::string {
         return ParseCountOption("--history", value, 1, options.m_history.emplace());
     }},
    {"--stats", true, std::nullopt,
     [](std::string_view value, clExecOptions& options) -> std::string {
         if (value.empty()) return "--stats needs a file name";
         options.m_statsPath = std::string(value);
         return {};
     }},
    {"--load-state", true, std::nullopt,
     [](std::string_view value, clExecOptions& options) -> std::string {
         if (value.empty()) return "--load-state needs a file name";
         options.m_loadState = std::string(value);
         return {};
     }},
    {"--save-state", true, std::nullopt,
     [](std::string_view value, clExecOptions& options) -> std::string {
         if (value.empty()) return "--save-state needs a file name";
         options.m_saveState = std::string(value);
         return {};
     }},
};

const clOptionRule* FindRule(std::string_view name) {
    for (const clOptionRule& rule : kOptionRules) {
        if (name == rule.m_name) return &rule;
    }
    return nullptr;
}

}  // namespace

// Accepts digits only: a sign, a space or an empty text is refused. value is written only on
// success.
bool ParseCount(std::string_view text, long long& value) {
    if (text.empty()) return false;
    long long result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // Tests before multiplying, as signed overflow is undefined. With a 64-bit long long the
        // maximum is 9223372036854775807: after 922337203685477580 a next digit 7 passes, since
        // (max - 7) / 10 equals result, while 8 gives a limit of 922337203685477579 and is
        // refused.
        if (result > (std::numeric_limits<long long>::max() - (c - '0')) / 10) return false;
        result = result * 10 + (c - '0');
    }
    value = result;
    return true;
}

std::string ParseExecOptions(const clCliArgs& args, ExecMode mode, clExecOptions& options) {
    bool haveProgram = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone '-' or an empty argument counts as a program name, not as an option.
        if (arg.size() < 2 || arg[0] != '-') {
            if (haveProgram) return "unexpected argument '" + arg + "'";
            options.m_program = arg;
            haveProgram = true;
            continue;
        }
        const clOptionRule* rule = FindRule(arg);
        if (!rule) return "unknown option '" + arg + "'";
        if (rule->m_onlyFor && *rule->m_onlyFor != mode) {
            // The rule's mode is not the current one, and with two modes it must be the other.
            return arg + " is an option of " + (mode == ExecMode::kRun ? "step" : "run") + " only";
        }
        std::string_view value;
        if (rule->m_takesValue) {
            if (i + 1 >= args.size()) return arg + " needs a value";
            // The next argument is taken whatever it looks like: "--count --trace" tries --trace
            // as the count and fails. ++i keeps the loop from seeing the value again as an
            // argument.
            value = args[++i];
        }
        std::string error = rule->m_apply(value, options);
        if (!error.empty()) return error;
    }
    if (!haveProgram && !options.m_loadState) return "no program file given";
    // Waits until here because --json may come after --dump.
    if (!options.m_pendingDumps.empty() && !options.m_json) return "--dump shows memory only with --json";
    // Addresses given before the program's name, when that is a HEX file, are read now; a state's names
    // are known once it is read.
    if (!options.m_loadState && !IsAssemblySource(options.m_program)) {
        std::string error = ResolvePendingAddresses(options, nullptr);
        if (!error.empty()) return error;
    }
    if (mode == ExecMode::kStep && !options.m_count) return "step needs --count N";
    return {};
}
