// A host for tests that drive a machine without views: messages and change hints are collected, never
// shown, so no test waits on a dialog.
//   RecordingHost host;
//   machine.Reset(host);
//   EXPECT_TRUE(host.m_messages.empty());
#pragma once

#include <string>
#include <vector>

#include "cl_host.h"

class RecordingHost : public clHost {
public:
    std::vector<std::string> m_messages;
    std::vector<clChangeHint> m_hints;

    void UpdateAllViews(const clChangeHint& hint) override { m_hints.push_back(hint); }
    void ShowMessage(const char* text) override { m_messages.push_back(text); }
};
