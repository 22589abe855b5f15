/*
 * Holds the register names and finds an index from text by linear search.
 */
#include "model/emulator/register_names.h"

#include <cctype>

const char* const EMU_RegisterNames[7] = {"R0", "R1", "R2", "R3", "SP", "PC", "PS"};

int EMU_RegisterIndex(std::string_view name) {
    for (int reg = 0; reg < 7; ++reg) {
        const std::string_view candidate = EMU_RegisterNames[reg];
        if (name.size() != candidate.size()) continue;
        bool same = true;
        // Only the input is upper-cased, so table names must stay in capitals; the cast avoids
        // passing toupper a negative char, which is undefined.
        for (std::size_t i = 0; i < name.size(); ++i)
            same = same && std::toupper(static_cast<unsigned char>(name[i])) == candidate[i];
        if (same) return reg;
    }
    return -1;
}
