// The machine's only window to the outside.
//
// clSimulator's Step, RunSlice, Run and Reset take the host that owns the machine: the desktop document,
// the command-line runner or a test. Through it the machine tells the views what changed and shows a
// message to the user. The machine never waits for the host: a run is driven in slices by its owner.
#pragma once

#include "simulator/machine/cl_change_hint.h"

class clHost {
public:
    virtual ~clHost() = default;
    // Tell every view of the document, the sender included.
    virtual void UpdateAllViews(const clChangeHint& hint) = 0;
    // A modal message with an OK button.
    virtual void ShowMessage(const char* text) = 0;
};
