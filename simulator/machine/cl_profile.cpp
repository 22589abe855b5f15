/*
 * Lays the count tables end to end in one zeroed block, kSize counts apart, so that clearing is
 * one fill.
 */
#include "simulator/machine/cl_profile.h"

#include <algorithm>

clProfile::clProfile() : m_storage(NewHugePageArray<int64_t>(static_cast<std::size_t>(kTables) * kSize)) {
    m_cycles = m_storage.get();
    m_reads = m_cycles + kSize;
    m_writes = m_reads + kSize;
    m_calls = m_writes + kSize;
}

void clProfile::Clear() {
    std::fill_n(m_storage.get(), static_cast<std::size_t>(kTables) * kSize, 0);
}
