// The machine's only window to the outside.
//
// clSimulator's Step, Run and Reset take the host that owns the machine: the desktop document, the
// command-line runner or a test. Through it the machine tells the views what changed, shows a message
// to the user and lets pending user-interface events run between two steps of a run.
#pragma once

#include "cl_change_hint.h"

class clHost {
public:
    virtual ~clHost() = default;
    // Tell every view of the document, the sender included.
    virtual void UpdateAllViews(const clChangeHint& hint) = 0;
    // A modal message with an OK button.
    virtual void ShowMessage(const char* text) = 0;
    // Dispatch pending user-interface events; Halt may be called from inside.
    virtual void PumpMessages() = 0;
};
