// The trace ring: appending records and making their text when they are read.
#include <cstdio>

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
        case clTraceKind::Instruction: {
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
    m_traceText[m_traceHead] = text ? text : "";
    if (m_pHistory) m_pHistory->RecordText(text);
}

std::string clSimulator::TraceEntry(int k) const {
    if (k < 0 || k >= m_traceCount) return {};
    return TraceText(TraceRecord(k), TraceRecordText(k));
}

std::string clSimulator::TraceText(const clTraceRecord& record, const std::string& text) const {
    const bool hasLine = record.m_line >= 0 && record.m_line < m_nListingLines;
    return ::TraceText(record, hasLine ? m_pListing[record.m_line].Text() : "", text);
}
