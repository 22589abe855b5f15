/*
 * Collects messages and trace text until the page takes them. Each view update copies the entries
 * stored since m_traceSeen out of the machine's ring, and TakeTrace does so once more before
 * emptying the text. The machine is only pointed to, so a load that replaces it must be followed
 * by FollowTrace.
 */
#include "web/bindings/web_host.h"

#include <algorithm>
#include <utility>

#include "simulator/machine/cl_simulator.h"

void clWebHost::UpdateAllViews(const clChangeHint&) {
    KeepNewTrace();
}

void clWebHost::ShowMessage(const char* text) {
    m_messages.emplace_back(text);
}

void clWebHost::CaptureTrace(const clSimulator& sim, bool on) {
    m_pSim = on ? &sim : nullptr;
    m_traceSeen = sim.TraceTotal();
    m_trace.clear();
}

void clWebHost::FollowTrace(const clSimulator& sim) {
    if (!m_pSim) return;
    m_pSim = &sim;
    m_traceSeen = sim.TraceTotal();
}

std::string clWebHost::TakeTrace() {
    KeepNewTrace();
    return std::exchange(m_trace, std::string());
}

std::vector<std::string> clWebHost::TakeMessages() {
    return std::exchange(m_messages, {});
}

void clWebHost::KeepNewTrace() {
    if (!m_pSim) return;
    const long long fresh = m_pSim->TraceTotal() - m_traceSeen;
    m_traceSeen = m_pSim->TraceTotal();
    // Entries that the ring has already dropped again are lost, as they are to the runner.
    const int count = static_cast<int>(std::min<long long>(fresh, m_pSim->TraceCount()));
    // TraceEntry(0) is the newest entry, so counting down appends the oldest first: three fresh
    // entries are read as 2, 1, 0.
    for (int k = count - 1; k >= 0; --k) m_trace += m_pSim->TraceEntry(k) + "\n";
}
