// The trace ring: appending records and making their text when they are read.
#include <cstdio>
#include <memory>

#include "simulator/machine/cl_simulator.h"

namespace {

// A step's line is made in a fixed buffer of this size; nothing a step logs comes near it.
constexpr int kLineSize = 200;

}  // namespace

std::string TraceText(const clTraceRecord& record, const char* listingText, const std::string& text) {
    char line[kLineSize];
    switch (record.m_kind) {
        case clTraceKind::Text:
            return text;
        case clTraceKind::Violation:
            std::snprintf(line, sizeof line, "Access violation : %s @ 0x%04X", record.m_access[0].KindText(),
                          record.m_access[0].m_address);
            return line;
        case clTraceKind::Instruction:
        case clTraceKind::InstructionLater: {
            const clRegisterFile& r = record.m_regs;
            int length =
                std::snprintf(line, sizeof line,
                              "% 5lld:%-45s|| R0[%04X] R1[%04X] R2[%04X] R3[%04X] SP[%04X] PS[%02X]  || ",
                              static_cast<long long>(record.m_instruction), listingText, r[REG_R0], r[REG_R1],
                              r[REG_R2], r[REG_R3], r[REG_SP], r[REG_PS] & 0xFF);
            for (int i = 0; i < record.m_nAccesses && length < kLineSize - 1; ++i)
                length += std::snprintf(line + length, sizeof line - length, " %s.%02X@%04X |",
                                        record.m_access[i].KindText(), record.m_access[i].m_value,
                                        record.m_access[i].m_address);
            return line;
        }
    }
    return {};
}

void clSimulator::AppendTrace(const char* text) {
    clTraceRecord& record = NewTraceRecord();
    record.m_kind = clTraceKind::Text;
    m_traceText[TraceIndex(0)] = text ? text : "";
    if (m_pHistory) m_pHistory->RecordText(text);
}

void clSimulator::MakeRegisters(int k) const {
    // The nearest entry from k back whose registers are known: an instruction, or one that a run set
    // them for. A run's first step has them, so the search never passes the text that starts a run.
    int start = k;
    for (;; ++start) {
        if (start == kTraceSlots) return;
        clTraceRecord& record = TraceSlot(start);
        if (record.m_kind == clTraceKind::Instruction) break;
        if (record.m_kind == clTraceKind::InstructionLater && record.m_regsTotal == m_traceTotal - start) {
            record.m_kind = clTraceKind::Instruction;
            break;
        }
        if (record.m_kind == clTraceKind::Text) return;
    }
    // Violations stand between the steps and are passed over.
    const clTraceRecord* previous = &TraceSlot(start);
    for (int j = start - 1; j >= k; --j) {
        clTraceRecord& record = TraceSlot(j);
        if (record.m_kind != clTraceKind::InstructionLater) continue;
        record.m_regs = RegistersAfter(*previous);
        record.m_kind = clTraceKind::Instruction;
        previous = &record;
    }
}

void clSimulator::ForgetTraceRegisters() {
    for (clTraceRecord& record : m_trace) record.m_regsTotal = -1;
}

clRegisterFile clSimulator::RegistersAfter(const clTraceRecord& step) const {
    if (!m_replayMemory) m_replayMemory = std::make_unique<uint8_t[]>(kMemorySize);
    uint8_t* memory = m_replayMemory.get();
    // Every byte the step read, as it first read it: set newest read first, so that the earliest wins.
    // A byte read again after the step wrote it holds what the step writes again.
    for (int i = step.m_nAccesses - 1; i >= 0; --i) {
        const clBusAccess& access = step.m_access[i];
        if (access.IsWrite()) continue;
        memory[access.m_address] = static_cast<uint8_t>(access.m_value);
        if (access.m_word)
            memory[static_cast<uint16_t>(access.m_address + 1)] = static_cast<uint8_t>(access.m_value >> 8);
    }
    clMemAccess bus(memory);
    bus.m_writeEnable = true;
    clRegisterFile registers = step.m_regs;
    m_pListing[step.m_line].m_pDecode->Execute(registers, bus);
    return registers;
}

std::string clSimulator::TraceEntry(int k) const {
    if (k < 0 || k >= m_traceCount) return {};
    return TraceText(TraceRecord(k), TraceRecordText(k));
}

std::string clSimulator::TraceText(const clTraceRecord& record, const std::string& text) const {
    const bool hasLine = record.m_line >= 0 && record.m_line < m_nListingLines;
    return ::TraceText(record, hasLine ? m_pListing[record.m_line].Text() : "", text);
}
