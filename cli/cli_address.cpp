#include "cli/cli_address.h"

#include "cli/cli_options.h"
#include "cli/cli_stop_options.h"
#include "simulator/machine/cl_program_symbols.h"
#include "simulator/machine/program_file.h"
#include "tools/assembler/hex_number.h"

std::string ResolveAddressText(std::string_view option, std::string_view text,
                               const clProgramSymbols* symbols, uint16_t& address) {
    if (symbols && symbols->Resolve(text, address)) return {};
    if (ParseHexWord(text, address)) return {};
    if (symbols)
        return "'" + std::string(text) +
               "' is neither a name of the program nor a hexadecimal address, for " + std::string(option);
    return "bad hexadecimal value '" + std::string(text) + "' for " + std::string(option);
}

std::string ParseAddressOption(std::string_view option, std::string_view text, clExecOptions& options,
                               std::vector<uint16_t> clExecOptions::*into) {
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
    return ResolveStopOptions(options, symbols);
}
