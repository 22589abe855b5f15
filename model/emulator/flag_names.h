// The flags of PS by name, low bit first: the one table that the conditions of breakpoints and the
// runner's JSON state read.
//   for (const EMU_FlagName& flag : EMU_FlagNames) if (ps & flag.m_mask) ... flag.m_name ...  // "I" .. "U"
#pragma once

#include <cstdint>

struct EMU_FlagName {
    const char* m_name;
    uint16_t m_mask;
};

extern const EMU_FlagName EMU_FlagNames[8];
