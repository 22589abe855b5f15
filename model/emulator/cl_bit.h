// Signals at bit level: a bit that is 0, 1 or undefined (U), values of up to 32 such bits, and bus
// devices that build one value from bit ranges of others.
//
// U spreads through the logic operators (& | ^ ! ~ == !=), so a signal never driven shows as U rather
// than as a made-up 0. Connect a clBusSlice or clBusJoin to its inputs, call Update, read m_output.
// A broken precondition (a value that does not fit, an index out of range) stops the program.
#pragma once

#include <cstdint>

// A bit: 0, 1 or undefined.
class clBit {
public:
    clBit() = default;
    clBit(int initVal);
    clBit& operator=(int rhs);

    bool IsUndefined() const { return m_state == kUndefined; }
    void SetUndefined() { m_state = kUndefined; }
    // 0, 1 or -1 for undefined.
    int Value() const { return m_state; }

    // 0 if either side is 0, even against U; else U if either is U.
    friend clBit operator&(const clBit& a, const clBit& b);
    // U if either side is U, even against 1.
    friend clBit operator|(const clBit& a, const clBit& b);
    friend clBit operator^(const clBit& a, const clBit& b);
    friend clBit operator!(const clBit& a);
    friend clBit operator~(const clBit& a) { return !a; }
    friend clBit operator==(const clBit& a, const clBit& b);
    friend clBit operator==(const clBit& a, int n);
    friend clBit operator!=(const clBit& a, const clBit& b) { return !(a == b); }
    friend clBit operator!=(const clBit& a, int n) { return !(a == n); }

private:
    static constexpr int kUndefined = -1;
    int m_state = kUndefined;
};

// A value of 1 to 32 bits; bit i is the i-th least significant.
class clMultiBit {
public:
    static constexpr int kMaxBits = 32;

    // Every bit U.
    explicit clMultiBit(int width);
    // Bit i from bit i of initVal; initVal must fit in the width.
    clMultiBit(int width, int initVal);
    clMultiBit(const clMultiBit&) = default;
    // The widths must be equal.
    clMultiBit& operator=(const clMultiBit& rhs);
    // newVal must fit in the width; one that does not is first reported on standard output.
    clMultiBit& operator=(int newVal);

    clBit& operator[](int index);
    const clBit& operator[](int index) const;

    int Width() const { return m_nBits; }
    // True when any bit is U.
    bool IsUndefined() const;
    void SetUndefined();
    // The low 16 bits as a number; every bit must be defined.
    uint16_t Value() const;
    // One hex digit (or U when any bit is U) per started group of four bits. Valid until the next Text.
    const char* Text() const;
    // Reset bit U: every bit U; 1: load resetValue; 0: no change.
    void Reset(const clBit& resetBit, int resetValue);

    clBit operator==(int n) const;
    clBit operator==(const clMultiBit& rhs) const;
    clBit operator!=(const clMultiBit& rhs) const { return !(*this == rhs); }

    int m_nBits;
    // NOTE: bits at and above the width are never assigned and stay U.
    clBit m_pBits[kMaxBits];

private:
    mutable char m_text[9] = {};
};

// A device whose output is computed from its inputs by Update.
class clBusDevice {
public:
    explicit clBusDevice(int width) : m_output(width) {}
    virtual ~clBusDevice() = default;
    virtual void Update() = 0;

    clMultiBit m_output;
};

// Output bit i := input bit (low + i).
class clBusSlice : public clBusDevice {
public:
    explicit clBusSlice(int width) : clBusDevice(width) {}
    // The range low..high of rPort must lie inside it and be as wide as the output.
    void Connect(const clMultiBit& rPort, int low, int high);
    // Does nothing until connected.
    void Update() override;

    int m_low = 0;
    int m_high = 0;
    // Read, not owned.
    const clMultiBit* m_pPort = nullptr;
};

// Output := bits bot_low..bot_high of the bottom port, followed above them by top_low..top_high of the
// top port.
class clBusJoin : public clBusDevice {
public:
    explicit clBusJoin(int width) : clBusDevice(width) {}
    // The two ranges together must be as wide as the output; the ports check them against their widths
    // during Update.
    void Connect(const clMultiBit& bottom, int bot_low, int bot_high, const clMultiBit& top, int top_low,
                 int top_high);
    // Does nothing until connected.
    void Update() override;

    // Read, not owned.
    const clMultiBit* m_pBottom = nullptr;
    int m_botLow = 0;
    int m_botHigh = 0;
    // Read, not owned.
    const clMultiBit* m_pTop = nullptr;
    int m_topLow = 0;
    int m_topHigh = 0;
};
