// A fresh machine with a program loaded, as the desktop program makes it at start-up.
//
// LoadProgram constructs the machine, selects the vector base, fills memory with the pseudo-random
// bytes, resets it and loads the Intel HEX file, whose end record resets it again. It returns null
// (the loader's message already told through the host) when the file did not load to its end record,
// also when Ctrl+C stopped the reading (InterruptRequested tells that case apart).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class clHost;
class clSimulator;

std::unique_ptr<clSimulator> LoadProgram(const std::string& path, uint16_t vectorBase, clHost& host);
