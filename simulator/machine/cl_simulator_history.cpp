// Recording on and off, and going back through the history.
#include "simulator/machine/cl_simulator.h"

namespace {

clChangeHint WentBackHint() {
    clChangeHint hint;
    hint.m_registersChanged = true;
    hint.m_pcChanged = true;
    hint.m_wentBack = true;
    return hint;
}

// Undoes at most maxSteps steps through history until PC reaches a breakpoint, m_stops or stop (when
// given) stops it, or the history begins; stopped tells whether a stop ended it. As a run forward, the
// first step is undone whatever PC is, and the watchpoints and conditional breakpoints stop it only
// while one is enabled; no trace entry is added, the trace shows that point.
long long UndoBack(clSimulator& sim, clHistory& history, const clHistory::StopCheck& stop, long long maxSteps,
                   bool& stopped) {
    const bool armed = sim.m_stops.Armed();
    stopped = false;
    return history.RunBack(
        sim,
        [&sim, armed, &stop, &stopped](const clSimulator&, const clMemAccess& log) {
            const bool stops = armed ? static_cast<bool>(sim.m_stops.AfterStep(sim, log))
                                     : sim.m_pBreakpoints[sim.m_registers[REG_PC]] != 0;
            stopped = stops || (stop && stop(sim, log));
            return stopped;
        },
        maxSteps);
}

}  // namespace

void clSimulator::SetRecording(bool on, long long budgetSteps, long long maxBytes) {
    if (on) {
        m_pHistory = std::make_unique<clHistory>(budgetSteps, maxBytes);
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
    bool stopped = false;
    const long long done = UndoBack(*this, *m_pHistory, stop, LLONG_MAX, stopped);
    if (done > 0) host.UpdateAllViews(WentBackHint());
    return done;
}

long long clSimulator::RunBackSlice(clHost& host, long long maxSteps) {
    bool stopped = true;
    const long long done = m_pHistory && m_running ? UndoBack(*this, *m_pHistory, {}, maxSteps, stopped) : 0;
    if (stopped || StepsBack() == 0) m_running = false;
    if (done > 0) host.UpdateAllViews(WentBackHint());
    return done;
}

void clSimulator::EndRunBack(clHost& host) {
    m_running = false;
    clChangeHint hint = WentBackHint();
    hint.m_runEnded = true;
    host.UpdateAllViews(hint);
}
