// A host that collects messages and change hints instead of showing them: for tests that drive a machine
// without views, and for work that must not show a dialog (the desktop's loader thread).
//   clRecordingHost host;
//   machine.Reset(host);
//   EXPECT_TRUE(host.m_messages.empty());
#pragma once

#include <string>
#include <vector>

#include "simulator/machine/cl_host.h"

class clRecordingHost : public clHost {
public:
    std::vector<std::string> m_messages;
    std::vector<clChangeHint> m_hints;

    void UpdateAllViews(const clChangeHint& hint) override { m_hints.push_back(hint); }
    void ShowMessage(const char* text) override { m_messages.push_back(text); }
};
