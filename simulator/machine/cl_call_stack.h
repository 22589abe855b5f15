// The active subroutine calls, as the machine follows them from the steps it executes.
//
// A JSR, a TRAP and a division by zero (which enters the trap of vector 1) push a frame: the call site,
// the target, the return address and the stack address (SP after the call: the return word of a JSR,
// the PS byte of a trap). A frame is gone once SP rises above its stack address: a RET or RETI pops it,
// and so does a program that moves SP past it. clSimulator::CallStack() lists the frames innermost
// first.
//
// The frames live in a ring of kCallSlots plain records (clCallFrames, beside memory); where the ring
// stands (top, depth, the innermost frame's stack address) is part of clMachineState, so a history's
// checkpoint and undo record restore it with the rest of the state. At most kMaxCallDepth frames are
// kept: a deeper call drops the outermost, so runaway recursion takes no more memory. Going back, a
// step that pushed a frame puts back the slot it overwrote (the history keeps that slot beside the
// step's bus log), so every frame restored is exactly the one that was there.
#pragma once

#include <cstdint>

struct clCallFrame {
    // Address of the JSR, TRAP or DIV.
    uint16_t m_site = 0;
    // Where it went: the subroutine or the trap's vector.
    uint16_t m_target = 0;
    // Where the return goes: the instruction after the call.
    uint16_t m_return = 0;
    // SP after the call.
    uint16_t m_stack = 0;

    bool operator==(const clCallFrame&) const = default;
};

// Slots of the ring: the depth and the top are bytes of clMachineState, which wrap with it.
inline constexpr int kCallSlots = 256;
inline constexpr int kMaxCallDepth = kCallSlots - 1;
// clMachineState::m_callLimit with no frame: SP can never rise above it.
inline constexpr uint16_t kNoCallLimit = 0xFFFF;

struct clCallFrames {
    clCallFrame m_slots[kCallSlots];
};
