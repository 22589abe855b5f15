// The disassembly text of a decoded instruction, as the listing shows it after the byte prefix.
#pragma once

#include <string>

#include "model/emulator/emu_core.h"

inline std::string Text(const clDecode& instruction) {
    char buffer[100];
    instruction.Disassemble(buffer, sizeof buffer);
    return buffer;
}
