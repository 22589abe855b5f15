// What the status bar says about a document's run: while it runs, its speed (or that it runs back);
// once it has ended, why it stopped and how many instructions it executed, or for a Run Back how many
// steps it undid.
//   CRunStatus status{true, false, 12.5e6, 0};
//   RunStatusText(status);  // "Running: 12,500,000 instructions/s"
//   status.stepsPerSecond = 20;
//   RunStatusText(status);  // "Running at 20 steps/s"
//   CRunStatus stopped{false, true, -1, 1234, false, machine.StopReason()};
//   RunStatusText(stopped);  // "Stopped at breakpoint 0x0010 (done) after 1,234 instructions"
#pragma once

#include <QString>

#include "simulator/machine/cl_stop_reason.h"

struct CRunStatus {
    bool running = false;
    // A run of the document has ended (and no other has started since).
    bool ended = false;
    // Instructions per second over the last measurement; negative before the first one.
    double rate = -1;
    // Instructions executed by the current or last run; steps undone by a Run Back.
    long long instructions = 0;
    // The last run was a Run Back.
    bool back = false;
    // Why the last run ended, as the machine recorded it; None says nothing of the cause.
    clStopReason reason = {};
    // A run forward at a set speed, in steps a second; 0 for full speed.
    int stepsPerSecond = 0;
};

// Empty for a document that has never run.
QString RunStatusText(const CRunStatus& status);
