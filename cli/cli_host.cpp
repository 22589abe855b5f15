/*
 * Finds new trace entries by comparing the machine's running total with the total last seen. They
 * are emitted at once, or queued in m_held until the history has moved on far enough; FinishTrace
 * then empties the queue. Watch comes first, since it sets the machine the others read.
 */
#include "cli/cli_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cli/cli_output.h"
#include "simulator/machine/cl_simulator.h"

clCliHost::Held::Held(const clTraceRecord& record, const std::string& text, long long number,
                      long long position)
    : m_text(text), m_number(number), m_position(position) {
    std::memcpy(m_record, &record, sizeof m_record);
}

clTraceRecord clCliHost::Held::Record() const {
    clTraceRecord record;
    std::memcpy(&record, m_record, sizeof m_record);
    return record;
}

void clCliHost::UpdateAllViews(const clChangeHint&) {
    if (m_trace) PrintNewTrace();
}

void clCliHost::ShowMessage(const char* text) {
    // Keep the order of the two streams when they end up in the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

void clCliHost::Watch(const clSimulator& sim, bool trace, long long holdSteps) {
    m_pSim = &sim;
    m_trace = trace;
    m_traceSeen = sim.TraceTotal();
    // Holding measures by history positions, so without a history entries are not held.
    m_holdSteps = sim.History() ? holdSteps : 0;
}

void clCliHost::PrintNewTrace() {
    if (!m_pSim) return;
    const long long fresh = m_pSim->TraceTotal() - m_traceSeen;
    // Updated before anything is emitted, so a failed write does not bring the same entries up
    // again.
    m_traceSeen = m_pSim->TraceTotal();
    // Entries that the ring has already dropped again cannot be printed.
    const int count = static_cast<int>(std::min<long long>(fresh, m_pSim->TraceCount()));
    if (m_holdSteps == 0) {
        // Index 0 is the newest entry, so counting down emits the oldest first.
        for (int k = count - 1; k >= 0; --k) {
            if (!Emit(m_pSim->TraceEntry(k))) return;
        }
        return;
    }
    const long long position = m_pSim->History()->Position();
    for (int k = count - 1; k >= 0; --k)
        m_held.emplace_back(m_pSim->TraceRecord(k), m_pSim->TraceRecordText(k), m_pSim->TraceTotal() - k,
                            position);
    // Going back m_holdSteps steps from any later point cannot reach these.
    while (!m_held.empty() && m_held.front().m_position <= position - m_holdSteps) {
        // With 5 steps held and position 20, entries read at position 15 or earlier go out.
        if (!Emit(m_pSim->TraceText(m_held.front().Record(), m_held.front().m_text))) return;
        m_held.pop_front();
    }
}

void clCliHost::FinishTrace() {
    for (const Held& held : m_held) {
        // Going back lowers the total: at a total of 8, an entry numbered 9 was undone, and
        // printing ends there.
        if (held.m_number > m_pSim->TraceTotal() || !Emit(m_pSim->TraceText(held.Record(), held.m_text)))
            break;
    }
    m_held.clear();
}

bool clCliHost::Emit(std::string entry) {
    if (!m_pCollected) return WriteOut(entry + "\n");
    m_pCollected->push_back(std::move(entry));
    return true;
}
