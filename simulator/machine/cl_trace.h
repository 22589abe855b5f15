// One entry of the machine's trace ring, kept as a compact record.
//
// A step stores the instruction number, its listing line, the registers before it and a copy of the
// bus log; a violation stores the offending access; anything else is a text kept beside the ring. The
// text the trace shows is made only when an entry is read (TraceText), so a run pays no formatting per
// step, and a record starts a cache line, so a step of up to four accesses touches only that line.
// Most of a run's steps leave out their registers; the machine makes them again when the entry is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/emulator/emu_core.h"
#include "model/emulator/emu_mem_access.h"

// InstructionLater: an instruction whose registers are made when the entry is read; reading it through
// clSimulator::TraceRecord turns it into an Instruction.
enum class clTraceKind : uint8_t { Text, Instruction, Violation, InstructionLater };

struct alignas(64) clTraceRecord {
    clTraceKind m_kind = clTraceKind::Text;
    // Instruction: number of log entries copied into m_access.
    uint8_t m_nAccesses = 0;
    // Padding, named so that Open's one store writes known bytes.
    uint16_t m_spare = 0;
    // Instruction: index of the listing line executed.
    int32_t m_line = 0;
    // Instruction: m_instructionCount before execution.
    int64_t m_instruction = 0;
    // Instruction: the registers before execution.
    clRegisterFile m_regs;
    // Instruction: the bus log; Violation: entry 0 is the offending access.
    clBusAccess m_access[clMemAccess::kLogCapacity] = {};
    // InstructionLater: m_regs already holds the registers before it when this is m_traceTotal's value
    // for the entry, as a run sets it for its first step.
    long long m_regsTotal = -1;

    // An instruction about to execute, before its accesses are copied in.
    void OpenInstruction(int64_t instruction, int32_t line, const clRegisterFile& before) {
        Open(clTraceKind::Instruction, instruction, line);
        m_regs = before;
    }
    // The same without the registers, which are made from the steps before it when the entry is read.
    void OpenWithoutRegisters(int64_t instruction, int32_t line) {
        Open(clTraceKind::InstructionLater, instruction, line);
    }
    void SetViolation(const clBusAccess& access) {
        m_kind = clTraceKind::Violation;
        m_access[0] = access;
    }

private:
    // The kind, no accesses yet and the line in one 64-bit store, as a run makes a record every step.
    void Open(clTraceKind kind, int64_t instruction, int32_t line) {
        static_assert(offsetof(clTraceRecord, m_line) == 4 && sizeof(clTraceKind) == 1);
        const uint64_t head = static_cast<uint64_t>(kind) | uint64_t{static_cast<uint32_t>(line)} << 32;
        std::memcpy(static_cast<void*>(this), &head, sizeof head);
        m_instruction = instruction;
    }
};

// The text of a record. listingText is the text of the record's listing line (used by instructions),
// text the ring's text of the entry (used by texts).
std::string TraceText(const clTraceRecord& record, const char* listingText, const std::string& text);
