// The runner's host: what the machine's views and message boxes become without windows.
//
// Messages go to standard error, one per line. Once Watch() is called, every trace entry stored from
// then on is printed to standard output (when tracing; or collected, for --json), oldest first, as soon as
// the machine reports a change (OutputFailed tells when standard output no longer takes it). When the machine
// will go back afterwards, an entry waits until that many later steps are recorded, and FinishTrace prints
// those still waiting that the machine kept. Ctrl+C only sets a flag (cli_interrupt.h) that the command reads
// between steps or slices of a run.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "simulator/machine/cl_history.h"
#include "simulator/machine/cl_host.h"
#include "simulator/machine/cl_trace.h"

class clSimulator;

class clCliHost : public clHost {
public:
    void UpdateAllViews(const clChangeHint& hint) override;
    void ShowMessage(const char* text) override;

    // From now on: print new trace entries of sim if trace, each once holdSteps more steps are recorded.
    void Watch(const clSimulator& sim, bool trace, long long holdSteps = 0);
    // Prints the trace entries stored since the last print (or holds them back).
    void PrintNewTrace();
    // Prints the held entries that the machine's trace still counts, in order.
    void FinishTrace();
    // From now on the entries that would be printed go to *into instead, without their line ends.
    void CollectTrace(std::vector<std::string>* into) { m_pCollected = into; }

private:
    // An entry held back: the entry as the ring keeps it, whose text is made when it is printed, its
    // number (the machine's TraceTotal() when it was stored) and the history's position when it was read
    // (no earlier than its step). The record is kept as its bytes: a container of over-aligned entries
    // pays for the alignment of each of its blocks.
    struct Held {
        unsigned char m_record[sizeof(clTraceRecord)];
        std::string m_text;
        long long m_number;
        long long m_position;

        Held(const clTraceRecord& record, const std::string& text, long long number, long long position);
        clTraceRecord Record() const;
    };
    // What one held entry costs: itself and its share of the heap's bookkeeping of the blocks that
    // hold two of them.
    static constexpr long long kHeldBytes = static_cast<long long>(sizeof(Held)) + 16;

public:
    // The most steps whose entries may be held: a step makes at least one, and what the runner holds
    // for going back stays within the history's bound.
    static constexpr long long kMaxHeldSteps = clHistory::kMaxBytes / kHeldBytes;

private:
    const clSimulator* m_pSim = nullptr;
    bool m_trace = false;
    // The machine's TraceTotal() when entries were last printed.
    long long m_traceSeen = 0;
    long long m_holdSteps = 0;
    std::deque<Held> m_held;
    std::vector<std::string>* m_pCollected = nullptr;

    // One entry to standard output or the collection; false once standard output fails.
    bool Emit(std::string entry);
};
