// The runner's host: what the machine's views, message boxes and message pump become without windows.
//
// Messages go to standard error, one per line. Once Watch() is called, every trace entry stored from
// then on is printed to standard output (when tracing), oldest first, as soon as the machine reports a
// change; each pass of the run loop counts one step, and the run is halted when it reaches the step
// limit or when Ctrl+C was pressed (InstallInterruptHandler).
#pragma once

#include "cl_host.h"

class clSimulator;

class clCliHost : public clHost {
public:
    void UpdateAllViews(const clChangeHint& hint) override;
    void ShowMessage(const char* text) override;
    void PumpMessages() override;

    // From now on: print new trace entries if trace, halt a run after maxSteps steps (0: no limit).
    void Watch(clSimulator& sim, bool trace, long long maxSteps);
    // Prints the trace entries stored since the last print.
    void PrintNewTrace();

private:
    clSimulator* m_pSim = nullptr;
    bool m_trace = false;
    long long m_maxSteps = 0;
    long long m_steps = 0;
    // m_traceTotal of the machine when entries were last printed.
    long long m_traceSeen = 0;
};

// Ctrl+C from now on only sets a flag, which InterruptRequested reads.
void InstallInterruptHandler();
bool InterruptRequested();
