/*
 * Option text is split and queued first; once the symbols are at hand, the queue is resolved into
 * the ranges to dump, or the first error is returned.
 */
#include "cli/cli_dump_option.h"

#include "cli/cli_address.h"
#include "cli/cli_options.h"

std::string ParseDumpOption(std::string_view text, clExecOptions& options) {
    clAddressRangeText range;
    if (!SplitAddressRange(text, range))
        return "--dump needs ADDR or ADDR-END, not '" + std::string(text) + "'";
    options.m_pendingDumps.push_back(range);
    return {};
}

std::string ResolveDumpOptions(clExecOptions& options, const clProgramSymbols* symbols) {
    for (const clAddressRangeText& pending : options.m_pendingDumps) {
        clDumpRange range{};
        const std::string error =
            ResolveAddressRange("--dump", pending, symbols, range.m_first, range.m_last);
        if (!error.empty()) return error;
        options.m_dumps.push_back(range);
    }
    // Cleared once every range is resolved, so another call cannot add them twice.
    options.m_pendingDumps.clear();
    return {};
}
