// What the harnesses share: a host that keeps the machine's messages, and a check that stops the
// fuzzer with a readable reason.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "simulator/machine/cl_host.h"

class clFuzzHost : public clHost {
public:
    void UpdateAllViews(const clChangeHint&) override {}
    void ShowMessage(const char* text) override { m_messages.emplace_back(text); }

    std::vector<std::string> m_messages;
};

// Like an assertion, but also in release builds: libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition, reason)                                                                 \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "check failed: %s (%s)\n", #condition, std::string(reason).c_str()); \
            std::abort();                                                                             \
        }                                                                                             \
    } while (false)
