// Recording on and off, and going back through the history.
#include "cl_simulator.h"

namespace {

clChangeHint WentBackHint() {
    clChangeHint hint;
    hint.m_registersChanged = true;
    hint.m_pcChanged = true;
    hint.m_wentBack = true;
    return hint;
}

}  // namespace

void clSimulator::SetRecording(bool on, long long budgetSteps) {
    if (on) {
        m_pHistory = std::make_unique<clHistory>(budgetSteps);
    } else {
        m_pHistory.reset();
    }
}

bool clSimulator::StepBack(clHost& host, long long n) {
    if (!m_pHistory || !m_pHistory->StepBack(*this, n)) return false;
    host.UpdateAllViews(WentBackHint());
    return true;
}

long long clSimulator::RunBack(clHost& host, const clHistory::StopCheck& stop) {
    if (!m_pHistory) return 0;
    // As a run forward, the first step is undone whatever PC is, and the watchpoints and conditional
    // breakpoints stop it only while one is enabled; no trace entry is added, the trace shows that point.
    const bool armed = m_stops.Armed();
    const long long done =
        m_pHistory->RunBack(*this, [this, armed, &stop](const clSimulator& sim, const clMemAccess& log) {
            const bool stops = armed ? static_cast<bool>(m_stops.AfterStep(*this, log))
                                     : m_pBreakpoints[m_registers[REG_PC]] != 0;
            return stops || (stop && stop(sim, log));
        });
    if (done > 0) host.UpdateAllViews(WentBackHint());
    return done;
}
