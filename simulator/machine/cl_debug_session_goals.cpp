// The session's goals: runs forward and back, step sequences, each in slices for the owner's loop.
#include <algorithm>

#include "simulator/machine/cl_debug_session.h"

// Starts the machine's run for every kind but Steps, which SliceSteps drives one instruction at a
// time. A refused StepOver, StepOut or RunBack returns before the fields below are assigned, so
// Goal() and GoalSteps() still describe the previous goal.
bool clDebugSession::Begin(const clGoal& goal) {
    if (Running()) return false;
    // A goal that stopped but was not ended yet ends first, so its views hear of it.
    End();
    clSimulator& sim = *m_machine;
    clRunGoal runGoal;
    switch (goal.m_kind) {
        case clGoalKind::Run:
            sim.BeginRun();
            break;
        case clGoalKind::RunTo:
            sim.BeginRun(clRunGoal{goal.m_address, 0});
            break;
        case clGoalKind::StepOver:
            if (!sim.StepOverGoal(runGoal)) return false;
            sim.BeginRun(runGoal);
            break;
        case clGoalKind::StepOut:
            if (!sim.StepOutGoal(runGoal)) return false;
            sim.BeginRun(runGoal);
            break;
        case clGoalKind::RunBack:
            if (sim.StepsBack() == 0) return false;
            sim.BeginRunBack();
            break;
        case clGoalKind::Steps:
            break;
    }
    m_goal = goal;
    // These fields have to be set before the Halt below, which does nothing unless Running() is
    // true, and Running() reads m_active, m_goal and m_stepping.
    m_active = true;
    m_goalSteps = 0;
    m_haltedBack = false;
    m_stepping = goal.m_kind == clGoalKind::Steps;
    // No steps asked for: the count is done at once.
    if (m_stepping && goal.m_steps <= 0) Halt(clStopKind::StepLimit);
    return true;
}

// Steps has its own flag because Begin starts no machine run for it. A halted run back is told by
// m_haltedBack, since Halt leaves the machine itself untouched in that case.
bool clDebugSession::Running() const {
    if (!m_active) return false;
    switch (m_goal.m_kind) {
        case clGoalKind::Steps:
            return m_stepping;
        case clGoalKind::RunBack:
            return m_machine->Running() && !m_haltedBack;
        default:
            return m_machine->Running();
    }
}

long long clDebugSession::Slice(long long maxSteps) {
    if (!Running()) return 0;
    long long done = 0;
    switch (m_goal.m_kind) {
        case clGoalKind::Steps:
            done = SliceSteps(maxSteps);
            break;
        case clGoalKind::RunBack:
            done = m_machine->RunBackSlice(m_host, maxSteps);
            break;
        default:
            done = SliceForward(maxSteps);
            break;
    }
    // Added only after the slice, so SliceForward and SliceSteps see the total of the earlier
    // slices and add their own count to it.
    m_goalSteps += done;
    return done;
}

long long clDebugSession::SliceForward(long long maxSteps) {
    const long long limit = m_goal.m_steps;
    // The last slice is cut to what remains: with a limit of 10000 and slices of 4096, the third
    // runs 1808 steps.
    const long long slice = limit > 0 ? std::min(maxSteps, limit - m_goalSteps) : maxSteps;
    const long long done = m_machine->RunSlice(m_host, slice);
    // The limit halts the run once the last step's checks have had their say.
    if (limit > 0 && m_goalSteps + done >= limit && m_machine->Running()) {
        // Halt comes first so that StepLimit is the reason left standing. A run that something
        // else has already stopped does not get here and keeps its own reason.
        m_machine->Halt();
        m_machine->SetStopReason(clStopKind::StepLimit);
    }
    return done;
}

long long clDebugSession::SliceSteps(long long maxSteps) {
    clSimulator& sim = *m_machine;
    long long done = 0;
    while (done < maxSteps) {
        // Looked up before the step, because Step moves PC and the question is whether the
        // instruction about to run has a line.
        const bool listed = sim.ListingIndex()[sim.Registers()[REG_PC]] >= 0;
        bool violation = false;
        sim.Step(m_host, violation);
        ++done;
        // The step recorded invalid_pc.
        if (!listed) {
            m_stepping = false;
            break;
        }
        // For 5 steps in slices of 2, the third slice starts with m_goalSteps at 4 and stops after
        // one step. Halt still acts here because m_stepping is true until it clears it.
        if (m_goalSteps + done >= m_goal.m_steps) {
            Halt(clStopKind::StepLimit);
            break;
        }
    }
    return done;
}

void clDebugSession::Halt(clStopKind why) {
    if (!Running()) return;
    switch (m_goal.m_kind) {
        case clGoalKind::Steps:
            m_stepping = false;
            m_machine->SetStopReason(why);
            return;
        case clGoalKind::RunBack:
            // Going back adds no trace entry: the run back stops where it is, and End records Halted.
            m_haltedBack = true;
            return;
        default:
            m_machine->Halt();
            if (why != clStopKind::Halted) m_machine->SetStopReason(why);
            return;
    }
}

// m_active is cleared first, so a second End returns at once. A step sequence has no machine run
// to close.
void clDebugSession::End() {
    if (!m_active) return;
    m_active = false;
    switch (m_goal.m_kind) {
        case clGoalKind::Steps:
            m_stepping = false;
            return;
        case clGoalKind::RunBack:
            m_machine->EndRunBack(m_host);
            return;
        default:
            m_machine->EndRun(m_host);
            return;
    }
}

// Does not return until the goal has stopped, and gives the owner no turn between slices; an owner
// with events to handle calls Begin, Slice and End itself.
bool clDebugSession::Run(const clGoal& goal) {
    constexpr long long kSliceSteps = 4096;
    if (!Begin(goal)) return false;
    while (Running()) Slice(kSliceSteps);
    End();
    return true;
}

// Independent of any goal: GoalSteps() does not change, and the violation flag is dropped.
void clDebugSession::Step() {
    bool violation = false;
    m_machine->Step(m_host, violation);
}

bool clDebugSession::StepBack(long long n) {
    return m_machine->StepBack(m_host, n);
}
