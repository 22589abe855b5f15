// What the status bar says about a document's run: while it runs, its speed (or that it runs back);
// once it has ended, how many instructions it executed, or for a Run Back how many steps it undid.
//   CRunStatus status{true, false, 12.5e6, 0};
//   RunStatusText(status);  // "Running: 12,500,000 instructions/s"
#pragma once

#include <QString>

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
};

// Empty for a document that has never run.
QString RunStatusText(const CRunStatus& status);
