// The web edition's host: the machine's messages kept for the page, and, while capturing, every trace
// entry in the order the machine stores it (as the runner's --trace prints them).
#pragma once

#include <string>
#include <vector>

#include "simulator/machine/cl_host.h"

class clSimulator;

class clWebHost : public clHost {
public:
    void UpdateAllViews(const clChangeHint& hint) override;
    void ShowMessage(const char* text) override;

    // From now on, keeps the text of every trace entry sim stores (on), or none (off).
    void CaptureTrace(const clSimulator& sim, bool on);
    // A load replaced the machine by sim: while capturing, the entries kept so far stay and those sim
    // stores after its load follow. NOTE: the load's reset must have told this host of the replaced
    // machine's last entries first, while it was still there.
    void FollowTrace(const clSimulator& sim);
    // The entries stored since the last call, oldest first, each followed by a newline.
    std::string TakeTrace();
    // The messages shown since the last call, oldest first.
    std::vector<std::string> TakeMessages();

private:
    void KeepNewTrace();

    const clSimulator* m_pSim = nullptr;
    // The machine's TraceTotal() when entries were last kept.
    long long m_traceSeen = 0;
    std::string m_trace;
    std::vector<std::string> m_messages;
};
