// A fresh machine with a program loaded, as the desktop program makes it at start-up.
//
// LoadProgram constructs the machine, selects the vector base, fills memory with the pseudo-random
// bytes and loads the program, whose load resets the machine: an Intel HEX file, or an assembly source
// (.s, .asm), assembled and loaded as its HEX file would be. There is no reset before the load, as its
// listing of the random bytes would only be thrown away. It returns null when the program did not load:
// the loader's message already told through the host, or each assembly error was printed on standard
// error as "FILE:LINE:COLUMN: message"; also when Ctrl+C stopped the reading (InterruptRequested tells
// that case apart).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class clHost;
class clSimulator;

std::unique_ptr<clSimulator> LoadProgram(const std::string& path, uint16_t vectorBase, clHost& host);
// Loads the program at path into sim as LoadProgram does into its fresh machine: false when it did not load.
bool LoadProgramInto(const std::string& path, clSimulator& sim, clHost& host);
