/*
 * Turns the text of address options into 16-bit addresses, handing errors back as text and an
 * empty string for success. ParseAddressOption either resolves an address at once or queues it in
 * the options, and ResolvePendingAddresses works the queue off once a program's names are at hand.
 * Both go through ResolveAddressText, as does ResolveAddressRange for each end of a range.
 */
#include "cli/cli_address.h"

#include "cli/cli_dump_option.h"
#include "cli/cli_options.h"
#include "cli/cli_stop_options.h"
#include "simulator/machine/cl_program_symbols.h"
#include "simulator/machine/program_file.h"
#include "simulator/machine/typed_name.h"
#include "tools/assembler/hex_number.h"

std::string ResolveAddressText(std::string_view option, std::string_view text,
                               const clProgramSymbols* symbols, uint16_t& address) {
    // Names and numbers by the rule every front end shares; a number here is the whole text.
    std::string unknown;
    // A known name has already filled address here. Only a text that is no name at all goes on to
    // the hexadecimal reading; any other outcome falls through to an error.
    const clTypedName typed = ReadTypedName(text, symbols, address, unknown);
    if (typed == clTypedName::Known) return {};
    if (typed == clTypedName::NotAName && ParseHexWord(text, address)) return {};
    if (symbols)
        return "'" + std::string(text) +
               "' is neither a name of the program nor a hexadecimal address, for " + std::string(option);
    return "bad hexadecimal value '" + std::string(text) + "' for " + std::string(option);
}

bool SplitAddressRange(std::string_view text, clAddressRangeText& range) {
    const std::size_t dash = text.find('-');
    range.m_first = std::string(text.substr(0, dash));
    // Without a dash the range is one address: "A000" gives A000 for both ends, while "A000-"
    // leaves the last end empty and fails.
    range.m_last = dash == std::string_view::npos ? range.m_first : std::string(text.substr(dash + 1));
    return !range.m_first.empty() && !range.m_last.empty();
}

std::string ResolveAddressRange(std::string_view option, const clAddressRangeText& range,
                                const clProgramSymbols* symbols, uint16_t& first, uint16_t& last) {
    std::string error = ResolveAddressText(option, range.m_first, symbols, first);
    if (error.empty()) error = ResolveAddressText(option, range.m_last, symbols, last);
    if (error.empty() && last < first) {
        error =
            std::string(option) + " '" + range.m_first + "-" + range.m_last + "': the end is below the start";
    }
    return error;
}

std::string ParseAddressOption(std::string_view option, std::string_view text, clExecOptions& options,
                               std::vector<uint16_t> clExecOptions::*into) {
    // With no program named yet it is still open whether names will exist, so the text waits
    // together with its target list.
    if (options.m_program.empty() || IsAssemblySource(options.m_program)) {
        options.m_pendingAddresses.push_back({std::string(option), std::string(text), into});
        return {};
    }
    uint16_t address = 0;
    std::string error = ResolveAddressText(option, text, nullptr, address);
    if (error.empty()) (options.*into).push_back(address);
    return error;
}

std::string ResolvePendingAddresses(clExecOptions& options, const clProgramSymbols* symbols) {
    for (const clPendingAddress& pending : options.m_pendingAddresses) {
        uint16_t address = 0;
        std::string error = ResolveAddressText(pending.m_option, pending.m_text, symbols, address);
        if (!error.empty()) return error;
        (options.*pending.m_into).push_back(address);
    }
    options.m_pendingAddresses.clear();
    // The stop and dump options are resolved with the same names; the dump options are tried only
    // when the stop options gave no error.
    std::string error = ResolveStopOptions(options, symbols);
    return error.empty() ? ResolveDumpOptions(options, symbols) : error;
}
