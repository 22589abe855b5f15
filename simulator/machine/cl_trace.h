// One entry of the machine's trace ring, kept as a compact record.
//
// A step stores the instruction number, its listing line, the registers before it and a copy of the
// bus log; a violation stores the access kind and address; anything else is a fixed text. The text the
// trace shows is made only when an entry is read (TraceText), so a run pays no formatting per step.
#pragma once

#include <cstdint>
#include <string>

#include "emu_mem_access.h"

enum class clTraceKind : uint8_t { Text, Instruction, Violation };

struct clTraceRecord {
    clTraceKind m_kind = clTraceKind::Text;
    // Instruction: number of log entries copied into m_access...
    uint8_t m_nAccesses = 0;
    // Instruction: R0, R1, R2, R3, SP and PS before execution.
    uint16_t m_regs[6] = {};
    // Instruction: m_instructionCount before execution.
    int64_t m_instruction = 0;
    // Instruction: index of the listing line executed.
    int32_t m_line = 0;
    // Instruction: the bus log; Violation: entry 0 is the offending access.
    const char* m_accessKind[clMemAccess::kLogCapacity] = {};
    uint16_t m_accessAddress[clMemAccess::kLogCapacity] = {};
    uint16_t m_accessValue[clMemAccess::kLogCapacity] = {};
    // Text: the entry itself.
    std::string m_text;
};

// The text of a record. listingText is the text of the record's listing line (used by instructions).
std::string TraceText(const clTraceRecord& record, const char* listingText);
