// The edits made between two steps: each keeps the machine's invariants and says what changed.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "simulator/machine/cl_simulator.h"

namespace {

// A hint with one field set.
clChangeHint HintOf(bool clChangeHint::*field) {
    clChangeHint hint;
    // The member pointer picks which flag to raise, and the other fields keep their defaults, so
    // each edit reports just one kind of change.
    hint.*field = true;
    return hint;
}

}  // namespace

clChangeHint clSimulator::SetRegister(int index, uint16_t value) {
    // Handing the vector base over here gives it the trace entry that a plain register write
    // doesn't make; SetVectorBase also ends the history and returns the same hint.
    if (index == REG_VBASE) return SetVectorBase(value);
    m_registers[index] = value;
    // SP set above a frame's return word leaves that call as a RET would.
    if (index == REG_SP) PopReturnedCalls();
    EndHistory();
    return HintOf(&clChangeHint::m_registersChanged);
}

clChangeHint clSimulator::SetFlag(int bit, bool on) {
    // The caller keeps bit within 0..7, as nothing checks it here. Bit 3 gives mask 0x0008, which
    // is OR-ed in to set the flag or masked out to clear it, leaving the other bits of PS as they
    // were.
    const auto mask = static_cast<uint16_t>(1u << bit);
    m_registers[REG_PS] =
        static_cast<uint16_t>(on ? m_registers[REG_PS] | mask : m_registers[REG_PS] & ~mask);
    EndHistory();
    return HintOf(&clChangeHint::m_registersChanged);
}

clChangeHint clSimulator::PokeByte(uint16_t address, uint8_t value) {
    // The byte goes straight into the memory image, past the bus and its access log. Nothing here
    // decodes the listing again, so a line already built keeps its decoded instruction.
    m_pMemory[address] = value;
    EndHistory();
    clChangeHint hint;
    hint.AddWrite(address);
    return hint;
}

clChangeHint clSimulator::PokeWord(uint16_t address, uint16_t value) {
    // The cast wraps the address, so a word poked at 0xFFFF has its high byte at 0x0000. Poking
    // 0x1234 at 0x3000 stores 0x34 there and 0x12 at 0x3001.
    const auto high = static_cast<uint16_t>(address + 1);
    m_pMemory[address] = static_cast<uint8_t>(value);
    m_pMemory[high] = static_cast<uint8_t>(value >> 8);
    EndHistory();
    clChangeHint hint;
    hint.AddWrite(address);
    hint.AddWrite(high);
    return hint;
}

clChangeHint clSimulator::SetVectorBase(uint16_t base) {
    m_registers[REG_VBASE] = base;
    EndHistory();
    char text[32];
    // The text takes 22 characters and a terminator, which fits the 32 bytes.
    std::snprintf(text, sizeof text, "SET VECTOR BASE 0x%04X", base);
    AppendTrace(text);
    // The trace view redraws on every hint it gets.
    return HintOf(&clChangeHint::m_registersChanged);
}

clChangeHint clSimulator::SetStartVectorBase(uint16_t base) {
    // Unlike SetVectorBase, this leaves the history alone, so it suits only a machine that has not
    // stepped yet.
    m_registers[REG_VBASE] = base;
    return HintOf(&clChangeHint::m_registersChanged);
}

clChangeHint clSimulator::ToggleBreakpoint(uint16_t address) {
    // A set breakpoint is removed, not disabled, so toggling a clear address twice leaves no
    // disabled entry behind.
    if (m_pBreakpoints[address] != 0) return RemoveBreakpoint(address);
    return EnableBreakpoint(address, true);
}

clChangeHint clSimulator::EnableBreakpoint(uint16_t address, bool enabled) {
    m_stops.EnableBreakpoint(m_pBreakpoints, address, enabled);
    return HintOf(&clChangeHint::m_breakpointsChanged);
}

clChangeHint clSimulator::RemoveBreakpoint(uint16_t address) {
    m_stops.RemoveBreakpoint(m_pBreakpoints, address);
    return HintOf(&clChangeHint::m_breakpointsChanged);
}

clChangeHint clSimulator::ClearBreakpoints() {
    std::fill_n(m_pBreakpoints, kMemorySize, uint8_t{0});
    // The list is read again on each pass because removing an entry changes it; the loop ends only
    // because RemoveBreakpoint takes the front address off the list.
    while (!m_stops.DisabledBreakpoints().empty())
        m_stops.RemoveBreakpoint(m_pBreakpoints, m_stops.DisabledBreakpoints().front());
    return HintOf(&clChangeHint::m_breakpointsChanged);
}

clChangeHint clSimulator::EditStops(const std::function<void(clStops&)>& edit) {
    edit(m_stops);
    return HintOf(&clChangeHint::m_breakpointsChanged);
}

clChangeHint clSimulator::SetBreakOnAccess(bool high, bool on) {
    (high ? m_breakOnHighInvalid : m_breakOnLowInvalid) = on;
    return HintOf(&clChangeHint::m_controlsChanged);
}

clChangeHint clSimulator::SelectJoystick(int position) {
    if (position < 0 || position > 4) return {};
    m_joystick = static_cast<uint16_t>(position);
    // Bits 0-3 are up, down, left, right; the selected direction reads 0.
    m_input |= 0x000F;
    // Position 3 clears bit 2, so the low four bits become 1011; position 0 skips this and leaves
    // all four set.
    if (position > 0) m_input &= static_cast<uint16_t>(~(1u << (position - 1)));
    // Recorded after both fields are updated, since the history is handed the machine as it now
    // stands.
    if (m_pHistory) m_pHistory->RecordInput(*this);
    return HintOf(&clChangeHint::m_controlsChanged);
}

clChangeHint clSimulator::ToggleSwitch(int s) {
    if (s < 0 || s > 11) return {};
    // Switch 0 is bit 4 and switch 11 is bit 15, so the joystick bits are never touched.
    m_input ^= static_cast<uint16_t>(1u << (s + 4));
    if (m_pHistory) m_pHistory->RecordInput(*this);
    return HintOf(&clChangeHint::m_controlsChanged);
}

clChangeHint clSimulator::SetInput(uint16_t input) {
    m_input = input;
    if (m_pHistory) m_pHistory->RecordInput(*this);
    return HintOf(&clChangeHint::m_controlsChanged);
}

void clSimulator::LoadImage(const std::vector<clAsmChunk>& chunks, clProgramSymbols symbols, clHost& host) {
    // Chunks are stored in order, so where two overlap the later one wins; bytes that no chunk
    // covers keep their values.
    for (const clAsmChunk& chunk : chunks)
        for (std::size_t i = 0; i < chunk.m_bytes.size(); ++i)
            m_pMemory[(chunk.m_address + i) & 0xFFFF] = chunk.m_bytes[i];
    m_symbols = std::move(symbols);
    // Reset comes last because it decodes the listing from the memory just filled.
    Reset(host);
}

clChangeHint clSimulator::RestoreState(const clSavedMachine& saved) {
    // The listing is decoded from the bytes it was decoded from when saved; memory then takes its own.
    std::copy(saved.m_listed.begin(), saved.m_listed.end(), m_pMemory);
    // Steps execute decoded lines, not raw memory, so a program that had overwritten its own code
    // carries on with the instructions it was listed with.
    BuildListing();
    std::copy(saved.m_memory.begin(), saved.m_memory.end(), m_pMemory);
    // This brings in the trace position and call depth together, and must precede the trace loop,
    // which takes both its count and its ring slots from them.
    static_cast<clMachineState&>(*this) = saved.m_state;
    std::copy(saved.m_breakpoints.begin(), saved.m_breakpoints.end(), m_pBreakpoints);
    std::copy(saved.m_execCounts.begin(), saved.m_execCounts.end(), m_execCount);
    m_profiling = saved.m_profiling;
    std::copy(saved.m_profile.begin(), saved.m_profile.end(), m_profile.All());
    // Done before the saved entries go in, so that registers left in the ring by the previous
    // state are not taken for those of the restored one.
    ForgetTraceRegisters();
    for (int k = 0; k < m_traceCount; ++k) {
        // The file's slot numbering is separate from the ring's: PutTraceEntry works out the ring
        // slot from m_traceTotal, so with a total of 300, entry 2 lands in slot 298 & 255 = 42.
        const auto slot = static_cast<std::size_t>(TraceFileSlot(k));
        PutTraceEntry(k, saved.m_trace[slot], saved.m_traceText[slot]);
    }
    // The frames mean something only together with m_callTop and m_callDepth, which came with the
    // state above.
    m_callFrames = saved.m_callFrames;
    m_stops = saved.m_stops;
    m_breakOnLowInvalid = saved.m_breakOnLowInvalid;
    m_breakOnHighInvalid = saved.m_breakOnHighInvalid;
    m_stopReason = saved.m_stopReason;
    m_symbols = saved.m_symbols;
    m_running = false;
    // A goal left from an earlier run would refer to addresses and a stack of the replaced state.
    m_goalSet = false;
    // Recording stays on if it was on; only the steps kept so far are dropped.
    EndHistory();

    // Every view starts afresh: the listing, memory, the trace, the breakpoints and the controls.
    clChangeHint hint;
    hint.m_registersChanged = true;
    hint.m_pcChanged = true;
    hint.m_reset = true;
    hint.m_wentBack = true;
    hint.m_breakpointsChanged = true;
    hint.m_controlsChanged = true;
    return hint;
}

clChangeHint clSimulator::SetProfiling(bool on) {
    // Asking for the present setting changes nothing, so the history survives and the hint is
    // empty.
    if (on == m_profiling) return {};
    EndHistory();
    m_profiling = on;
    return HintOf(&clChangeHint::m_profileChanged);
}
