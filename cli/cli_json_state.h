// The final state of run and step as one JSON object, for --json:
//   {"program": "calc.s", "registers": {"R0": 48, ..., "PS": 4, "VBASE": 0},
//    "flags": {"I": false, "N": false, "Z": true, ...}, "pc": 16, "pc_label": "done",
//    "instructions": 12, "cycles": 84,
//    "stop": {"kind": "breakpoint", "address": 16, "text": "stopped: breakpoint 0x0010 (done)"},
//    "trace": ["RESET", ...], "memory": [{"first": 40960, "last": 40963, "bytes": [48, 0, 1, 2]}]}
// Numbers are plain JSON numbers; "pc_label" is null when no label names PC or the bytes before it;
// "trace" holds the entries oldest first: every one stored when --trace asked for them, else those the
// machine keeps; "memory" holds each --dump range in the order given.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"

class clSimulator;

std::string FinalStateJson(const clSimulator& sim, const clExecOptions& options,
                           const std::vector<std::string>& trace);

// The entries the machine's trace ring keeps, oldest first.
std::vector<std::string> KeptTrace(const clSimulator& sim);
