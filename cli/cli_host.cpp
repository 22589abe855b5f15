#include "cli_host.h"

#include <algorithm>
#include <cstdio>

#include "cl_simulator.h"
#include "cli_output.h"

void clCliHost::UpdateAllViews(const clChangeHint&) {
    if (m_trace) PrintNewTrace();
}

void clCliHost::ShowMessage(const char* text) {
    // Keep the order of the two streams when they end up in the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

void clCliHost::Watch(clSimulator& sim, bool trace) {
    m_pSim = &sim;
    m_trace = trace;
    m_traceSeen = sim.m_traceTotal;
}

void clCliHost::PrintNewTrace() {
    if (!m_pSim) return;
    const long long fresh = m_pSim->m_traceTotal - m_traceSeen;
    m_traceSeen = m_pSim->m_traceTotal;
    // Entries that the ring has already dropped again cannot be printed.
    const int count = static_cast<int>(std::min<long long>(fresh, m_pSim->m_traceCount));
    for (int k = count - 1; k >= 0; --k) {
        if (!WriteOut(m_pSim->TraceEntry(k) + "\n")) return;
    }
}
