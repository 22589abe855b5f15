// The runner's host: what the machine's views and message boxes become without windows.
//
// Messages go to standard error, one per line. Once Watch() is called, every trace entry stored from
// then on is printed to standard output (when tracing), oldest first, as soon as the machine reports a
// change (OutputFailed tells when standard output no longer takes it). Ctrl+C only sets a flag
// (cli_interrupt.h) that the command reads between steps or slices of a run.
#pragma once

#include "cl_host.h"

class clSimulator;

class clCliHost : public clHost {
public:
    void UpdateAllViews(const clChangeHint& hint) override;
    void ShowMessage(const char* text) override;

    // From now on: print new trace entries of sim if trace.
    void Watch(clSimulator& sim, bool trace);
    // Prints the trace entries stored since the last print.
    void PrintNewTrace();

private:
    clSimulator* m_pSim = nullptr;
    bool m_trace = false;
    // m_traceTotal of the machine when entries were last printed.
    long long m_traceSeen = 0;
};
