/*
 * Carries a third, undefined state through bit logic, fixed-width bit vectors and the devices that
 * copy bit ranges between vectors. Integers enter a vector from the lowest bit up and leave
 * through Value, which the hex text and the comparison with an integer also use, after checking
 * for undefined bits. Bus devices keep pointers to their input ports, so a port must outlive the
 * updates, and a change in it reaches m_output only at the next Update. When one device feeds
 * another, the feeder must be updated first.
 */
#include "model/emulator/cl_bit.h"

#include <cstdint>
#include <cstdio>

#include "model/emulator/emu_assert.h"

// NOTE: the assertion messages quote their conditions as written; the clang-format off blocks keep the
// spelling of those conditions.

// clang-format off
clBit::clBit(int initVal) : m_state(initVal) { EMU_ASSERT((initVal==0) || (initVal == 1)); }
// clang-format on

clBit& clBit::operator=(int rhs) {
    EMU_ASSERT((rhs == 0) || (rhs == 1));
    m_state = rhs;
    return *this;
}

clBit operator&(const clBit& a, const clBit& b) {
    // Testing for 0 before testing for U makes 0 & U give 0, while 1 & U gives U.
    if (a.m_state == 0 || b.m_state == 0) return clBit(0);
    if (a.IsUndefined() || b.IsUndefined()) return clBit();
    return clBit(1);
}

clBit operator|(const clBit& a, const clBit& b) {
    // U is stored as -1, so it must be sorted out before the bitwise operation, whose result has
    // to be 0 or 1 for the constructor.
    if (a.IsUndefined() || b.IsUndefined()) return clBit();
    return clBit(a.m_state | b.m_state);
}

clBit operator^(const clBit& a, const clBit& b) {
    if (a.IsUndefined() || b.IsUndefined()) return clBit();
    return clBit(a.m_state ^ b.m_state);
}

clBit operator!(const clBit& a) {
    if (a.IsUndefined()) return clBit();
    return clBit(1 - a.m_state);
}

clBit operator==(const clBit& a, const clBit& b) {
    if (a.IsUndefined() || b.IsUndefined()) return clBit();
    return clBit(a.m_state == b.m_state ? 1 : 0);
}

clBit operator==(const clBit& a, int n) {
    if (a.IsUndefined()) return clBit();
    // An n other than 0 or 1 is allowed and simply matches no defined bit.
    return clBit(a.m_state == n ? 1 : 0);
}

clMultiBit::clMultiBit(int width) : m_nBits(width) {
    EMU_ASSERT((width >= 1) && (width <= kMaxBits));
}

// Each load takes bit 0 and shifts the integer right arithmetically, width times; what is left must be 0,
// so a negative value never fits.
clMultiBit::clMultiBit(int width, int initVal) : clMultiBit(width) {
    for (int loop = 0; loop < m_nBits; ++loop) {
        m_pBits[loop] = initVal & 1;
        initVal >>= 1;
    }
    // With width 4, the value 9 leaves 0 after four shifts and fits; 16 leaves 1 and stops here.
    EMU_ASSERT(initVal == 0);
}

clMultiBit& clMultiBit::operator=(const clMultiBit& rhs) {
    EMU_ASSERT(m_nBits == rhs.m_nBits);
    for (int loop = 0; loop < m_nBits; ++loop) m_pBits[loop] = rhs.m_pBits[loop];
    return *this;
}

clMultiBit& clMultiBit::operator=(int newVal) {
    // The 64-bit shift keeps width 31 from overflowing, and at width 32 no int is too large. A
    // negative value prints nothing here and is stopped by the assertion after the loop.
    if (m_nBits < kMaxBits && int64_t{newVal} >= (int64_t{1} << m_nBits)) {
        std::printf("%i but %i bits\n", newVal, m_nBits);
        // Flushed now because the assertion below may end the program with the line still
        // buffered.
        std::fflush(stdout);
    }
    for (int loop = 0; loop < m_nBits; ++loop) {
        m_pBits[loop] = newVal & 1;
        newVal >>= 1;
    }
    EMU_ASSERT(newVal == 0);
    return *this;
}

clBit& clMultiBit::operator[](int index) {
    EMU_ASSERT(index < m_nBits);
    EMU_ASSERT(index >= 0);
    return m_pBits[index];
}

const clBit& clMultiBit::operator[](int index) const {
    EMU_ASSERT(index < m_nBits);
    EMU_ASSERT(index >= 0);
    return m_pBits[index];
}

bool clMultiBit::IsUndefined() const {
    // Stops at the width: the bits above it stay U and would make every narrower value undefined.
    for (int loop = 0; loop < m_nBits; ++loop)
        if (m_pBits[loop].IsUndefined()) return true;
    return false;
}

void clMultiBit::SetUndefined() {
    for (int loop = 0; loop < m_nBits; ++loop) m_pBits[loop].SetUndefined();
}

uint16_t clMultiBit::Value() const {
    unsigned value = 0;
    // Bits from 16 up must be defined too, but are dropped: 0x12345 in 20 bits gives 0x2345.
    for (int loop = 0; loop < m_nBits; ++loop) {
        // clang-format off
        EMU_ASSERT(! m_pBits[loop].IsUndefined());
        // clang-format on
        if (loop < 16) value |= static_cast<unsigned>(m_pBits[loop].Value()) << loop;
    }
    return static_cast<uint16_t>(value);
}

const char* clMultiBit::Text() const {
    if (IsUndefined())
        std::snprintf(m_text, sizeof m_text, "UUUUUUUU");
    else
        std::snprintf(m_text, sizeof m_text, "%08X", static_cast<unsigned>(Value()));
    // Rounds up to whole digits: 12 bits give 3, so the returned pointer skips the first 5 of the
    // 8 characters.
    const int digits = (m_nBits + 3) / 4;
    return m_text + 8 - digits;
}

void clMultiBit::Reset(const clBit& resetBit, int resetValue) {
    if (resetBit.IsUndefined()) {
        SetUndefined();
        return;
    }
    // A defined 0 keeps the bits as they are, undefined ones included.
    if (resetBit.Value() == 0) return;
    for (int loop = 0; loop < m_nBits; ++loop) {
        m_pBits[loop] = resetValue & 1;
        resetValue >>= 1;
    }
    EMU_ASSERT(resetValue == 0);
}

clBit clMultiBit::operator==(int n) const {
    if (IsUndefined()) return clBit();
    return clBit(Value() == n ? 1 : 0);
}

// Compares the left operand's width; positions beyond the right operand's width are U there and so
// never match a defined bit.
clBit clMultiBit::operator==(const clMultiBit& rhs) const {
    if (IsUndefined() || rhs.IsUndefined()) return clBit();
    for (int loop = 0; loop < m_nBits; ++loop)
        if (m_pBits[loop].Value() != rhs.m_pBits[loop].Value()) return clBit(0);
    return clBit(1);
}

void clBusSlice::Connect(const clMultiBit& rPort, int low, int high) {
    // clang-format off
    EMU_ASSERT(low <= high);
    EMU_ASSERT(low>=0);
    EMU_ASSERT(high < rPort.Width());
    EMU_ASSERT(high - low + 1 == m_output.Width());
    // clang-format on
    m_pPort = &rPort;
    m_low = low;
    m_high = high;
}

void clBusSlice::Update() {
    if (m_pPort == nullptr) return;
    for (int i = 0; i < m_output.Width(); ++i) m_output[i] = (*m_pPort)[m_low + i];
}

void clBusJoin::Connect(const clMultiBit& bottom, int bot_low, int bot_high, const clMultiBit& top,
                        int top_low, int top_high) {
    // clang-format off
    EMU_ASSERT(bot_low <= bot_high);
    EMU_ASSERT(bot_low>=0);
    EMU_ASSERT(top_low <= top_high);
    EMU_ASSERT(top_low>=0);
    // Both ranges are inclusive: 0..3 and 4..7 give 3 + 1 + 3 + 1 = 8 output bits.
    EMU_ASSERT((bot_high - bot_low) + 1 + (top_high - top_low) + 1 == m_output.Width());
    // clang-format on
    m_pBottom = &bottom;
    m_botLow = bot_low;
    m_botHigh = bot_high;
    m_pTop = &top;
    m_topLow = top_low;
    m_topHigh = top_high;
}

void clBusJoin::Update() {
    if (m_pBottom == nullptr || m_pTop == nullptr) return;
    const int nb = m_botHigh - m_botLow + 1;
    const int nt = m_topHigh - m_topLow + 1;
    for (int i = 0; i < nb; ++i) m_output[i] = (*m_pBottom)[m_botLow + i];
    // The top range starts right above the nb bottom bits: bottom 0xA and top 0x5, four bits each,
    // join to 0x5A.
    for (int i = 0; i < nt; ++i) m_output[nb + i] = (*m_pTop)[m_topLow + i];
}
