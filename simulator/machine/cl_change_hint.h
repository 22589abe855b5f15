// What changed in a machine, sent to every view of its document.
//
// The sender builds a hint on its own stack, sets the fields that apply and passes it to
// clHost::UpdateAllViews; each view decides from the fields what to redraw. AddWrite records a written
// memory address; an instruction writes at most three bytes, so a fifth address is dropped.
#pragma once

class clChangeHint {
public:
    static constexpr int kMaxWrites = 4;

    // A breakpoint byte was toggled.
    bool m_breakpointsChanged = false;
    // Register values or PS bits may have changed.
    bool m_registersChanged = false;
    // PC moved: views that follow the current instruction should follow it.
    bool m_pcChanged = false;
    // A run has just ended: views that stood still during it bring themselves up to date.
    bool m_runEnded = false;
    // The machine was reset: the listing was rebuilt and memory may hold a freshly loaded program.
    bool m_reset = false;
    // The machine went back through its history: memory and the trace may differ anywhere.
    bool m_wentBack = false;
    // Number of valid entries in m_writes.
    int m_nWrites = 0;
    // Written memory addresses, in the order written.
    int m_writes[kMaxWrites] = {};

    void AddWrite(int address) {
        if (m_nWrites < kMaxWrites) m_writes[m_nWrites++] = address;
    }
};
