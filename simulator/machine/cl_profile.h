// Where a run spends its time and which memory it touches: the counts the machine keeps beside its
// execution counts while profiling is on (clSimulator::SetProfiling).
//
// Per address: the cycles of the instructions executed there and the calls (JSR, TRAP, a trapping
// division) that went there; per byte: the reads and the writes, a word read counting for both its
// bytes. Going back through the history takes off what the undone steps added; a statistics reset and
// a machine reset clear them. All four tables live in one block, so a checkpoint skips its zero runs in
// one pass.
#pragma once

#include <cstdint>

#include "simulator/machine/cl_huge_pages.h"

class clProfile {
public:
    static constexpr int kSize = 0x10000;
    static constexpr int kTables = 4;

    clProfile();
    clProfile(const clProfile&) = delete;
    clProfile& operator=(const clProfile&) = delete;

    // Every count := 0.
    void Clear();
    // The four tables one after another: kTables * kSize counts.
    int64_t* All() { return m_storage.get(); }
    const int64_t* All() const { return m_storage.get(); }

    // Cycles of the instructions executed at each address.
    int64_t* m_cycles = nullptr;
    // Reads and writes of each byte.
    int64_t* m_reads = nullptr;
    int64_t* m_writes = nullptr;
    // Calls whose target is each address.
    int64_t* m_calls = nullptr;

private:
    clHugePageArray<int64_t> m_storage;
};
