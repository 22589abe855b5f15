#include "cli_host.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "cl_simulator.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) {
    g_interrupted = 1;
}

}  // namespace

void InstallInterruptHandler() {
    std::signal(SIGINT, OnInterrupt);
}

bool InterruptRequested() {
    return g_interrupted != 0;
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
        const std::string text = m_pSim->TraceEntry(k);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
}
