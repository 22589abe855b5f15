// What the processor model says about one encoding, found by decoding and executing it.
//
// ProbeEncoding decodes the opcode byte (and, for the shift and bit groups, a fixed second byte) with
// varied operand bytes, and executes it on a spread of register, flag and memory values. It reports the
// text with two different sets of operand bytes, the length, every cycle count seen and, per PS flag,
// whether the instruction leaves it alone, always clears it, always sets it or makes it depend.
#pragma once

#include <set>
#include <string>

// One PS flag: '-' unchanged, '0' cleared, '1' set, '*' depends on the operands.
using clFlagEffect = char;

struct clEncodingFacts {
    std::string m_text;       // with operand bytes 0x34 0x12 at 0x1000
    std::string m_otherText;  // with operand bytes 0xDB 0x7E at 0x1000
    int m_bytes = 0;
    std::set<int> m_cycles;
    clFlagEffect m_flags[8] = {};  // I N Z V X C D U
};

// byte2 < 0: the second byte is an operand and is varied like the third.
clEncodingFacts ProbeEncoding(int byte1, int byte2);

// Combines the effects of the members of one table row.
clFlagEffect CombineFlagEffects(clFlagEffect a, clFlagEffect b);
