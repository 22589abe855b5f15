// The document's run in Qt's event loop. OnRun (or OnRunBack, or a run to a goal: Step Over, Step Out,
// Run to Cursor) starts a zero-interval timer; each tick runs one slice of the machine's run forward (or
// back) until about 10 ms have passed or a repaint is due, and returns to the loop, so Halt, clicks,
// repaints and other documents' runs happen between slices. A modal dialog suspends the run; when the
// machine stops, the run's end goes to the views. At a set speed the timer ticks a few times per step
// instead, executes the steps due since the pace began, and every view follows each tick's steps.
#include <QApplication>
#include <algorithm>

#include "simulator/brontiumdoc.h"
#include "simulator/brontiumview.h"
#include "simulator/runspeed.h"
#include "simulator/viewoptions.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reading the clock costs about as much as a step; a slice reads it once per this many steps.
constexpr long long kStepsPerClockCheck = 256;
// A slice of a run back ends by rebuilding the trace ring, which costs about as much as a few hundred
// steps undone: it rebuilds it once per this many.
constexpr long long kStepsBackPerClockCheck = 8192;
// Long enough that a pass through the event loop costs well under 1% of the run, short enough for Halt
// and clicks to feel immediate and for two documents to take turns smoothly.
constexpr auto kSliceDuration = std::chrono::milliseconds(10);
// Views that follow every step are repainted this often during a run (about a display frame).
constexpr auto kRepaintInterval = std::chrono::milliseconds(15);
// With Follow During Runs, the views that stand still during a full-speed run are brought up to date
// this often.
constexpr auto kFollowInterval = std::chrono::milliseconds(100);
// The speed in the status bar is measured over this time.
constexpr auto kRateInterval = std::chrono::milliseconds(500);
// While a modal dialog suspends the run, the timer looks this often whether it has gone.
constexpr int kSuspendedPollMs = 20;
// A run at a set speed ticks several times per step, at most this far apart, so that each step comes
// close to its time.
constexpr int kLongestPaceTickMs = 15;

// The timer's interval for a run at that speed (0 = full speed).
int TickInterval(int stepsPerSecond) {
    return stepsPerSecond == 0 ? 0 : std::clamp(500 / stepsPerSecond, 1, kLongestPaceTickMs);
}

}  // namespace

void CBrontiumDoc::OnRun() {
    if (CanRun()) BeginGoal(clGoal::Run());
}

void CBrontiumDoc::OnStepOver() {
    if (!CanStep()) return;
    // Any instruction but a call is a Step.
    if (!BeginGoal(clGoal::StepOver())) OnStep();
}

bool CBrontiumDoc::OnStepOut() {
    return CanRun() && BeginGoal(clGoal::StepOut());
}

void CBrontiumDoc::OnRunTo(uint16_t address) {
    if (CanRun()) BeginGoal(clGoal::RunTo(address));
}

void CBrontiumDoc::OnRunBack() {
    if (CanStepBack()) BeginGoal(clGoal::RunBack());
}

bool CBrontiumDoc::BeginGoal(const clGoal& goal) {
    // The machine may have stopped before the timer's next tick noticed: end that run first.
    FinishRun();
    if (!m_session.Begin(goal)) return false;
    const bool back = RunningBack();
    m_runStatus = CRunStatus{true, false, -1, 0, back};
    m_rateInstructions = 0;
    m_rateSince = m_lastRepaint = m_lastFollow = Clock::now();
    m_paceRate = -1;
    StartPace(back ? 0 : CRunSpeed::StepsPerSecond());
    m_runTimer.start(TickInterval(m_paceRate));
    emit runningChanged();
    emit runStatusChanged();
    return true;
}

void CBrontiumDoc::OnHalt() {
    if (!CanHalt()) return;
    m_session.Halt();
    FinishRun();
}

void CBrontiumDoc::OnRunTimer() {
    if (!m_session.Running()) {
        FinishRun();
        return;
    }
    if (QApplication::activeModalWidget()) {
        m_runTimer.setInterval(kSuspendedPollMs);
        return;
    }
    if (!RunningBack()) StartPace(CRunSpeed::StepsPerSecond());
    if (m_runTimer.interval() != TickInterval(m_paceRate)) m_runTimer.setInterval(TickInterval(m_paceRate));
    if (m_paceRate == 0)
        RunSlice();
    else
        RunPacedSteps();
    if (!m_session.Running()) FinishRun();
}

void CBrontiumDoc::StartPace(int stepsPerSecond) {
    if (stepsPerSecond == m_paceRate) return;
    m_paceRate = stepsPerSecond;
    m_paceSince = Clock::now();
    m_pacedSteps = 0;
    m_viewsFollow = stepsPerSecond > 0;
    m_runStatus.stepsPerSecond = stepsPerSecond;
    emit runStatusChanged();
}

void CBrontiumDoc::RunPacedSteps() {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - m_paceSince).count();
    // The first step is due at once, the next ones one period apart.
    long long due = static_cast<long long>(seconds * m_paceRate) + 1 - m_pacedSteps;
    // Far behind (a modal dialog suspended the run, or the machine was busy): the pace starts again
    // rather than catching up in a burst.
    if (due > std::max(2, m_paceRate / 10)) {
        m_paceSince = now;
        m_pacedSteps = 0;
        due = 1;
    }
    if (due <= 0) return;
    m_pacedSteps += due;
    m_inSlice = true;
    const long long before = Machine().InstructionCount();
    m_session.Slice(due);
    m_runStatus.instructions += Machine().InstructionCount() - before;
    m_inSlice = false;
}

void CBrontiumDoc::RunSlice() {
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = std::min(start + kSliceDuration, m_lastRepaint + kRepaintInterval);
    Clock::time_point now;
    const bool back = RunningBack();
    m_inSlice = true;
    do {
        if (back) {
            m_runStatus.instructions += m_session.Slice(kStepsBackPerClockCheck);
        } else {
            // Counted from the machine, not from the steps: a step at a PC without a listing line
            // executes nothing. Nothing resets the machine inside a slice, so the difference is exact.
            const long long before = Machine().InstructionCount();
            m_session.Slice(kStepsPerClockCheck);
            m_runStatus.instructions += Machine().InstructionCount() - before;
        }
        now = Clock::now();
    } while (m_session.Running() && now < end);
    m_inSlice = false;

    if (m_session.Running() && !back && CViewOptions::FollowDuringRuns() &&
        now - m_lastFollow >= kFollowInterval) {
        m_lastFollow = now;
        RefreshStandingViews();
    }
    if (now - m_lastRepaint >= kRepaintInterval) {
        m_lastRepaint = now;
        FlushRepaints();
    }
    if (now - m_rateSince >= kRateInterval) {
        const double seconds = std::chrono::duration<double>(now - m_rateSince).count();
        m_runStatus.rate = (m_runStatus.instructions - m_rateInstructions) / seconds;
        m_rateInstructions = m_runStatus.instructions;
        m_rateSince = now;
        emit runStatusChanged();
    }
}

void CBrontiumDoc::RefreshStandingViews() {
    // The run-end hint is the one that brings these views up to date; the run goes on, so the change
    // marks and the views that follow every step are not told.
    clChangeHint hint;
    hint.m_runEnded = true;
    m_viewsFollow = true;
    for (size_t i = 0; i < m_views.size(); ++i)
        if (m_views[i]->StandsStillDuringRun()) m_views[i]->OnUpdate(&hint);
    m_viewsFollow = false;
}

void CBrontiumDoc::FinishRun() {
    if (!m_runTimer.isActive()) return;
    m_runTimer.stop();
    m_session.End();
    m_viewsFollow = false;
    m_runStatus.running = false;
    m_runStatus.ended = true;
    m_runStatus.reason = Machine().StopReason();
    emit runningChanged();
    emit runStatusChanged();
}
