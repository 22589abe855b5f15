// The register names, "R0" .. "PS" for the indexes REG_R0 .. REG_PS: the one table that the
// disassembler, the assembler, the runner's --set and the desktop's registers view and Goto prompt read.
//   const char* name = EMU_RegisterNames[REG_SP];  // "SP"
//   int reg = EMU_RegisterIndex("pc");              // REG_PC; -1 for any other text
#pragma once

#include <string_view>

extern const char* const EMU_RegisterNames[7];

// Index of the register named in either case, or -1.
int EMU_RegisterIndex(std::string_view name);
