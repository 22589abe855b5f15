// What changed in a machine, sent to every view of its document.
//
// The sender builds a hint on its own stack, sets the fields that apply and passes it to
// clHost::UpdateAllViews; each view decides from the fields what to redraw. AddWrite records a written
// memory address: a single step writes at most three bytes, all listed; a run tells many steps in one
// hint, and the addresses past the list widen one written range.
#pragma once

#include <algorithm>
#include <climits>

class clChangeHint {
public:
    static constexpr int kMaxWrites = 4;

    // A breakpoint byte was toggled.
    bool m_breakpointsChanged = false;
    // Register values or PS bits may have changed.
    bool m_registersChanged = false;
    // PC moved: views that follow the current instruction should follow it.
    bool m_pcChanged = false;
    // A control set by the user changed: the joystick, a switch or a break-on-access box.
    bool m_controlsChanged = false;
    // A run has just ended: views that stood still during it bring themselves up to date.
    bool m_runEnded = false;
    // The machine was reset: the listing was rebuilt and memory may hold a freshly loaded program.
    bool m_reset = false;
    // The machine went back through its history: memory and the trace may differ anywhere.
    bool m_wentBack = false;
    // Profiling was switched on or off, or its counts cleared.
    bool m_profileChanged = false;
    // Number of valid entries in m_writes.
    int m_nWrites = 0;
    // Written memory addresses, in the order written.
    int m_writes[kMaxWrites] = {};
    // The lowest and highest of the written addresses that did not fit in m_writes; empty while
    // m_rangeFirst > m_rangeLast. Set only once m_writes is full.
    int m_rangeFirst = INT_MAX;
    int m_rangeLast = INT_MIN;

    void AddWrite(int address) {
        if (m_nWrites < kMaxWrites) {
            m_writes[m_nWrites++] = address;
            return;
        }
        m_rangeFirst = std::min(m_rangeFirst, address);
        m_rangeLast = std::max(m_rangeLast, address);
    }
};
