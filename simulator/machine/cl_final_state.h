// Where a run or a step sequence ended, as the runner prints it: one line, or one JSON object.
//
// FinalStateLine: the registers, the cycles and the instructions, e.g.
// "PC=0003 SP=0000 PS=00 R0=1234 R1=0000 R2=0000 R3=0000 CYCLES=7 INSTRUCTIONS=2\n". The counters are
// printed as unsigned numbers, so a count past 2^31 never shows as negative.
//
// FinalStateJson, e.g.
//   {"program": "calc.s", "registers": {"R0": 48, ..., "PS": 4, "VBASE": 0},
//    "flags": {"I": false, "N": false, "Z": true, ...}, "pc": 16, "pc_label": "done",
//    "instructions": 12, "cycles": 84,
//    "stop": {"kind": "breakpoint", "address": 16, "text": "stopped: breakpoint 0x0010 (done)"},
//    "trace": ["RESET", ...], "memory": [{"first": 40960, "last": 40963, "bytes": [48, 0, 1, 2]}]}
// Numbers are plain JSON numbers; "pc_label" is null when no label names PC or the bytes before it;
// "trace" holds the entries given, oldest first; "memory" holds each dump range in the order given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class clSimulator;

// A memory range to show, inclusive.
struct clDumpRange {
    uint16_t m_first;
    uint16_t m_last;
};

std::string FinalStateLine(const clSimulator& sim);

std::string FinalStateJson(const clSimulator& sim, const std::string& program,
                           const std::vector<clDumpRange>& dumps, const std::vector<std::string>& trace);

// The entries the machine's trace ring keeps, oldest first.
std::vector<std::string> KeptTrace(const clSimulator& sim);
