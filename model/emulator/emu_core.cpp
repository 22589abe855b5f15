/*
 * Computes the condition flags after an operation from its operands and the already wrapped 16-bit
 * result, leaving the other PS bits alone. The arithmetic routines set carry with extend, then
 * overflow, and hand N and Z to EMU_SetNZ; the X variants wrap them to carry Z across several
 * words.
 */
#include "emu_core.h"

namespace {
inline bool Bit15(uint16_t v) { return (v & 0x8000) != 0; }

inline void Put(uint16_t& ps, uint16_t mask, bool on) { ps = on ? (ps | mask) : (ps & ~mask); }

// Carry and extend always move together.
inline void PutCarry(uint16_t& ps, bool carry) { Put(ps, PS_C | PS_X, carry); }
}  // namespace

void EMU_SetNZ(uint16_t& ps, uint16_t value) {
    Put(ps, PS_N, Bit15(value));
    Put(ps, PS_Z, value == 0);
}

void EMU_SetLogicFlags(uint16_t& ps, uint16_t value) {
    ps &= ~(PS_C | PS_V);
    EMU_SetNZ(ps, value);
}

void EMU_SetAddFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r) {
    const bool a15 = Bit15(a), b15 = Bit15(b), r15 = Bit15(r);
    // 0xFFFF + 1 wraps to 0 and sets C; 0x7FFF + 1 gives 0x8000 and sets V without C.
    PutCarry(ps, (a15 && b15) || (a15 && !r15) || (b15 && !r15));
    Put(ps, PS_V, (a15 && b15 && !r15) || (!a15 && !b15 && r15));
    EMU_SetNZ(ps, r);
}

void EMU_SetSubFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r) {
    const bool a15 = Bit15(a), b15 = Bit15(b), r15 = Bit15(r);
    // C is a borrow here: 0 - 1 gives 0xFFFF and sets it.
    PutCarry(ps, (!a15 && b15) || (!a15 && r15) || (b15 && r15));
    Put(ps, PS_V, (!a15 && b15 && r15) || (a15 && !b15 && !r15));
    EMU_SetNZ(ps, r);
}

void EMU_SetNegFlags(uint16_t& ps, uint16_t a, uint16_t r) {
    const bool a15 = Bit15(a), r15 = Bit15(r);
    // Negating anything but 0 borrows, and V arises only for 0x8000, which is its own negation.
    PutCarry(ps, a15 || r15);
    Put(ps, PS_V, a15 && r15);
    EMU_SetNZ(ps, r);
}

namespace {
// Z survives only if it was set before and the new result is zero.
inline void KeepStickyZero(uint16_t& ps, uint16_t before) {
    if (!(before & PS_Z)) ps &= ~PS_Z;
}
}  // namespace

void EMU_SetAddXFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r) {
    // The old Z must be saved before EMU_SetAddFlags overwrites it; a zero high word then cannot
    // hide a nonzero low word.
    const uint16_t before = ps;
    EMU_SetAddFlags(ps, a, b, r);
    KeepStickyZero(ps, before);
}

void EMU_SetSubXFlags(uint16_t& ps, uint16_t a, uint16_t b, uint16_t r) {
    const uint16_t before = ps;
    EMU_SetSubFlags(ps, a, b, r);
    KeepStickyZero(ps, before);
}

void EMU_SetNegXFlags(uint16_t& ps, uint16_t a, uint16_t r) {
    const uint16_t before = ps;
    EMU_SetNegFlags(ps, a, r);
    KeepStickyZero(ps, before);
}
