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

// Undoes at most maxSteps steps through the history until PC reaches a breakpoint, m_stops or stop (when
// given) stops it, or the history begins; stopped tells whether a stop ended it, cause which of
// m_stops' (empty when stop did). As a run forward, the first step is undone whatever PC is, and the
// watchpoints and conditional breakpoints stop it only while one is enabled; no trace entry is added,
// the trace shows that point, and no hit is counted.
long long clSimulator::UndoBack(const clHistory::StopCheck& stop, long long maxSteps, bool& stopped,
                                clStopCause& cause) {
    const bool armed = m_stops.Armed();
    stopped = false;
    return m_pHistory->RunBack(
        *this,
        [this, armed, &stop, &stopped, &cause](const clSimulator&, const clMemAccess& log) {
            if (armed) {
                cause = m_stops.AfterStep(*this, log, false);
            } else {
                cause.m_breakpoint = m_pBreakpoints[m_registers[REG_PC]] != 0;
            }
            stopped = static_cast<bool>(cause) || (stop && stop(*this, log));
            return stopped;
        },
        maxSteps);
}

long long clSimulator::RunBack(clHost& host, const clHistory::StopCheck& stop) {
    if (!m_pHistory) return 0;
    bool stopped = false;
    clStopCause cause;
    const long long done = UndoBack(stop, LLONG_MAX, stopped, cause);
    if (cause) {
        RecordStop(cause);
    } else {
        // The owner's check, or the oldest step kept.
        RecordStop(stopped ? clStopKind::Halted : clStopKind::StepLimit, m_registers[REG_PC]);
    }
    if (done > 0) host.UpdateAllViews(WentBackHint());
    return done;
}

long long clSimulator::RunBackSlice(clHost& host, long long maxSteps) {
    bool stopped = true;
    clStopCause cause;
    const long long done = m_pHistory && m_running ? UndoBack({}, maxSteps, stopped, cause) : 0;
    if (m_running && (stopped || StepsBack() == 0)) {
        if (cause) {
            RecordStop(cause);
        } else {
            RecordStop(clStopKind::StepLimit, m_registers[REG_PC]);
        }
        m_running = false;
    }
    if (done > 0) host.UpdateAllViews(WentBackHint());
    return done;
}

void clSimulator::EndRunBack(clHost& host) {
    if (m_running) RecordStop(clStopKind::Halted, m_registers[REG_PC]);
    m_running = false;
    clChangeHint hint = WentBackHint();
    hint.m_runEnded = true;
    host.UpdateAllViews(hint);
}
