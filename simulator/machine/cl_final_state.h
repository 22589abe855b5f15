// The last line of run and step: the registers, the cycles and the instructions, e.g.
// "PC=0003 SP=0000 PS=00 R0=1234 R1=0000 R2=0000 R3=0000 CYCLES=7 INSTRUCTIONS=2\n". The counters are
// printed as unsigned numbers, so a count past 2^31 never shows as negative.
#pragma once

#include <string>

class clSimulator;

std::string FinalStateLine(const clSimulator& sim);
