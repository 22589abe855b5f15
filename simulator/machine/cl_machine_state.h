// What a step changes besides memory and the execution counts: one plain struct, so that a history
// checkpoint and an undo record copy it whole and a reset starts from its defaults. A field added here is
// kept, restored and reset with no further edit.
#pragma once

#include <cstdint>
#include <type_traits>

#include "model/emulator/emu_core.h"
#include "simulator/machine/cl_call_stack.h"

struct clMachineState {
    // Trace entries kept and shown.
    static constexpr int kTraceSize = 200;

    // R0, R1, R2, R3, SP, PC, PS, vector base.
    clRegisterFile m_registers;
    // Instructions executed since the last reset.
    int64_t m_instructionCount = 0;
    // Clock cycles since the last reset.
    int64_t m_cycleCount = 0;
    // Trace entries appended since construction, never reset: a reader that remembers it knows how many
    // entries are new.
    long long m_traceTotal = 0;
    // Where a ring of kTraceSize slots, as a state file lays it out, holds the newest entry: the slot it
    // would hold with m_traceTotal 0. Each entry moves it down one slot (TraceHead).
    int32_t m_traceOrigin = 0;
    // Number of valid trace entries, 0..clSimulator::kTraceSize.
    int32_t m_traceCount = 0;
    // Timer block counter: cycles since the last reset, modulo 65536 (memory image at 0x8000).
    uint16_t m_counter = 0;
    // Timer block timer: counts down by each instruction's cycles (memory image at 0x8002).
    uint16_t m_timer = 0;
    // Timer control word; shown, no effect.
    uint16_t m_timerCtrl = 0;
    // Selected joystick position 0..4.
    uint16_t m_joystick = 0;
    // Input word: joystick bits 0-3 (0 = pressed), switches 4-15 (memory image at 0x8032).
    uint16_t m_input = 0xFFFF;
    // The call stack (cl_call_stack.h): the stack address of the innermost frame, kNoCallLimit without
    // one; the ring slot the next frame takes; the frames kept, 0..kMaxCallDepth. They fill what would
    // be padding, so the undo record of every step stays as small as before.
    uint16_t m_callLimit = kNoCallLimit;
    uint8_t m_callTop = 0;
    uint8_t m_callDepth = 0;

    // The newest trace entry's slot in the state file's ring, and setting it while m_traceTotal stays.
    int TraceHead() const {
        const int head = (m_traceOrigin - static_cast<int>(m_traceTotal % kTraceSize)) % kTraceSize;
        return head < 0 ? head + kTraceSize : head;
    }
    void SetTraceHead(int head) {
        m_traceOrigin = (head + static_cast<int>(m_traceTotal % kTraceSize)) % kTraceSize;
    }
    // The slot of trace entry k, 0 newest, in the state file's ring.
    int TraceFileSlot(int k) const { return (TraceHead() + k) % kTraceSize; }

    bool operator==(const clMachineState&) const = default;
};

static_assert(std::is_trivially_copyable_v<clMachineState>);
