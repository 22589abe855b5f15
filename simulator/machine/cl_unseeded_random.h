// The pseudo-random sequence that fills a new machine's memory.
//
// clUnseededRandom gives, from construction on, the sequence of the C library's rand() on this host when
// it is never seeded, or after srand(seed) when given a seed (0 and 1 give the unseeded sequence, as
// srand takes 0 for 1); each object starts afresh, so every machine gets the same memory image whatever
// else the process has drawn, on any host and any thread. Next() returns 0 .. 2^31 - 1.
#pragma once

#include <cstdint>

// Additive lagged Fibonacci: x[i] = x[i-3] + x[i-31], output x[i] >> 1. The first outputs are
// 1804289383, 846930886, 1681692777.
class clUnseededRandom {
public:
    explicit clUnseededRandom(uint32_t seed = 1) {
        // 31 values from the multiplicative congruential generator 16807 x mod (2^31 - 1), started at
        // the seed; then the feedback runs 310 times before the first output.
        uint32_t x[kWarmUp + kLag];
        x[0] = seed == 0 ? 1 : seed;
        for (int i = 1; i < 31; ++i) {
            const int32_t previous = static_cast<int32_t>(x[i - 1]);
            int32_t next = 16807 * (previous % 127773) - 2836 * (previous / 127773);
            if (next < 0) next += 2147483647;
            x[i] = static_cast<uint32_t>(next);
        }
        for (int i = 31; i < kLag; ++i) x[i] = x[i - 31];
        for (int i = kLag; i < kWarmUp + kLag; ++i) x[i] = x[i - 31] + x[i - 3];
        for (int i = 0; i < kLag; ++i) m_ring[i] = x[kWarmUp + i];
    }

    // 0 .. 2^31 - 1.
    uint32_t Next() {
        const uint32_t value = m_ring[(m_next + kLag - 31) % kLag] + m_ring[(m_next + kLag - 3) % kLag];
        m_ring[m_next] = value;
        m_next = (m_next + 1) % kLag;
        return value >> 1;
    }

private:
    static constexpr int kLag = 34;
    static constexpr int kWarmUp = 310;
    uint32_t m_ring[kLag];
    int m_next = 0;
};
