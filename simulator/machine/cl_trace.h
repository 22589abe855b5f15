// One entry of the machine's trace ring, kept as a compact record.
//
// A step stores the instruction number, its listing line, the registers before it and a copy of the
// bus log; a violation stores the offending access; anything else is a text kept beside the ring. The
// text the trace shows is made only when an entry is read (TraceText), so a run pays no formatting per
// step, and a record starts a cache line, so a step touches only that line.
#pragma once

#include <cstdint>
#include <string>

#include "emu_mem_access.h"

enum class clTraceKind : uint8_t { Text, Instruction, Violation };

// One logged access: the bus's kind text is "Wr" for a write and "Rd" for a read.
struct clTraceAccess {
    uint16_t m_address;
    uint16_t m_value;
};

struct alignas(64) clTraceRecord {
    clTraceKind m_kind = clTraceKind::Text;
    // Instruction: number of log entries copied into m_access.
    uint8_t m_nAccesses = 0;
    // Bit i set: access i is a write.
    uint16_t m_writes = 0;
    // Instruction: R0, R1, R2, R3, SP and PS before execution.
    uint16_t m_regs[6] = {};
    // Instruction: m_instructionCount before execution.
    int64_t m_instruction = 0;
    // Instruction: index of the listing line executed.
    int32_t m_line = 0;
    // Instruction: the bus log; Violation: entry 0 is the offending access.
    clTraceAccess m_access[clMemAccess::kLogCapacity] = {};

    const char* AccessKind(int i) const { return (m_writes >> i) & 1 ? "Wr" : "Rd"; }
};

// The text of a record. listingText is the text of the record's listing line (used by instructions),
// text the ring's text of the entry (used by texts).
std::string TraceText(const clTraceRecord& record, const char* listingText, const std::string& text);
