// Recognising the change hint of a machine reset. A reset moves PC and leaves "RESET" as the only trace
// entry, while every step adds at least one entry; the views that otherwise wait for written addresses
// (data, RAM LEDs) redraw on it so that a freshly loaded program shows at once.
#pragma once

#include "cl_change_hint.h"
#include "cl_simulator.h"

inline bool IsResetHint(const clChangeHint& hint, const clSimulator& machine) {
    return hint.m_pcChanged && machine.m_traceCount == 1;
}
