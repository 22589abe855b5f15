// The call stack the steps keep, and the run goals of Step Over, Step Out and Run to Cursor.
#include "simulator/machine/cl_simulator.h"

namespace {

// A saved call slot as two entries of the history's access array (clUndoStep::kFrameEntries).
void SaveFrame(const clCallFrame& frame, clUndoSink& undo) {
    undo.m_accesses.push_back({frame.m_site, frame.m_target, 0, clAccessKind::Read, false});
    undo.m_accesses.push_back({frame.m_return, frame.m_stack, 0, clAccessKind::Read, false});
}

clCallFrame LoadFrame(const clBusAccess* entries) {
    return {entries[0].m_address, entries[0].m_value, entries[1].m_address, entries[1].m_value};
}

}  // namespace

void clSimulator::FollowCalls(uint16_t pc, clUndoStep* undoStep, clUndoSink* undo) {
    PopReturnedCalls();
    const clListingLine& listed = m_pListing[m_pListingIndex[pc]];
    const uint16_t sp = m_registers[REG_SP];
    // A division is a call only when it traps; it comes here only after a step with accesses, and a
    // division accesses memory only when it traps.
    if (!IsCallKind(listed.m_kind)) return;
    clCallFrame& slot = m_callFrames.m_slots[m_callTop];
    if (undoStep) {
        SaveFrame(slot, *undo);
        undoStep->m_savedFrame = 1;
    }
    slot = {pc, m_registers[REG_PC], static_cast<uint16_t>(pc + listed.m_pDecode->NumBytes()), sp};
    if (m_profiling) ++m_profile.m_calls[slot.m_target];
    ++m_callTop;
    // Past the deepest kept, the outermost frame is dropped: its slot is the next to be taken.
    if (m_callDepth < kMaxCallDepth) ++m_callDepth;
    m_callLimit = sp;
}

void clSimulator::PopReturnedCalls() {
    while (m_callDepth > 0 && m_registers[REG_SP] > m_callLimit) {
        --m_callDepth;
        --m_callTop;
        m_callLimit = m_callDepth > 0 ? CallSlot(0).m_stack : kNoCallLimit;
    }
}

void clSimulator::RestoreCallSlot(const clUndoStep& step, const clBusAccess* entries) {
    m_callFrames.m_slots[step.m_before.m_callTop] = LoadFrame(entries);
}

const clCallFrame& clSimulator::CallSlot(int k) const {
    return m_callFrames.m_slots[static_cast<uint8_t>(m_callTop - 1 - k)];
}

int clSimulator::FirstLiveCall() const {
    int k = 0;
    while (k < m_callDepth && CallSlot(k).m_stack < m_registers[REG_SP]) ++k;
    return k;
}

std::vector<clCallFrame> clSimulator::CallStack() const {
    std::vector<clCallFrame> frames;
    for (int k = FirstLiveCall(); k < m_callDepth; ++k) frames.push_back(CallSlot(k));
    return frames;
}

bool clSimulator::StepOverGoal(clRunGoal& goal) const {
    const uint16_t pc = m_registers[REG_PC];
    const int32_t line = m_pListingIndex[pc];
    if (line < 0) return false;
    const clListingLine& listed = m_pListing[line];
    if (!IsCallKind(listed.m_kind)) return false;
    if (listed.m_kind == clInstrKind::clDecodeDIV && m_registers[REG_R1] != 0) return false;
    goal.m_address = static_cast<uint16_t>(pc + listed.m_pDecode->NumBytes());
    goal.m_minSp = m_registers[REG_SP];
    return true;
}

bool clSimulator::StepOutGoal(clRunGoal& goal) const {
    const int live = FirstLiveCall();
    if (live == m_callDepth) return false;
    const clCallFrame& innermost = CallSlot(live);
    goal.m_address = innermost.m_return;
    goal.m_minSp = innermost.m_stack + 1u;
    return true;
}

void clSimulator::BeginRun(const clRunGoal& goal) {
    BeginRun();
    m_goal = goal;
    m_goalSet = true;
}

void clSimulator::CheckGoal() {
    if (!m_running || m_registers[REG_PC] != m_goal.m_address || m_registers[REG_SP] < m_goal.m_minSp) return;
    RecordStop(clStopKind::Goal, m_goal.m_address);
    m_running = false;
}
