// A host for machines run by the assembler tests: no views, messages collected.
#pragma once

#include <string>
#include <vector>

#include "cl_host.h"

class clRecordingHost : public clHost {
public:
    void UpdateAllViews(const clChangeHint&) override {}
    void ShowMessage(const char* text) override { m_messages.push_back(text); }

    std::vector<std::string> m_messages;
};
