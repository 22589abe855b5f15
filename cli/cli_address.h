// Address arguments of run and step (--break, and any other option that names an address): a
// hexadecimal word, or, for a program assembled from a source, a name of the program ("loop",
// "table+4"), which wins over reading the text as hexadecimal.
//
// While the options are parsed, an address of a HEX program is read at once; that of a source (or of a
// program not named yet) waits in clExecOptions::m_pendingAddresses until the program is assembled,
// and ResolvePendingAddresses then adds each to its list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class clProgramSymbols;
struct clExecOptions;

// The address that text names; symbols may be null (a HEX program). Returns an empty string, or why
// the text names no address.
std::string ResolveAddressText(std::string_view option, std::string_view text,
                               const clProgramSymbols* symbols, uint16_t& address);

// The rule of an option whose value is an address that goes into options.*into.
std::string ParseAddressOption(std::string_view option, std::string_view text, clExecOptions& options,
                               std::vector<uint16_t> clExecOptions::*into);

// ADDR or ADDR-END (inclusive) as given: its ends' texts wait for the program's names like other
// addresses. A '-' always separates the ends, so an end may be a name with a '+' offset, never a '-'.
struct clAddressRangeText {
    std::string m_first;
    std::string m_last;
};

// False when an end is empty.
bool SplitAddressRange(std::string_view text, clAddressRangeText& range);

// Both ends of range; an error as for one address, or when the end is below the start.
std::string ResolveAddressRange(std::string_view option, const clAddressRangeText& range,
                                const clProgramSymbols* symbols, uint16_t& first, uint16_t& last);

// Resolves every waiting address with the program's names (null for none); stops at the first error.
std::string ResolvePendingAddresses(clExecOptions& options, const clProgramSymbols* symbols);
