// A program file loaded into the runner's session, as the desktop program loads one.
//
// Both read an Intel HEX file, or an assembly source (.s, .asm) which they assemble, into a
// clProgramImage before they touch the machine. LoadProgram replaces the session's machine with a fresh
// one, its memory filled with the pseudo-random bytes and starting from the vector base given, with the
// program loaded; LoadProgramInto loads the program over the session's machine. Both return false when
// the program did not load: the HEX loader's messages already told through the session's host, or each
// assembly error printed on standard error as "FILE:LINE:COLUMN: message"; also when Ctrl+C stopped the
// reading (InterruptRequested tells that case apart).
#pragma once

#include <cstdint>
#include <string>

class clDebugSession;

bool LoadProgram(const std::string& path, uint16_t vectorBase, clDebugSession& session);
bool LoadProgramInto(const std::string& path, clDebugSession& session);
