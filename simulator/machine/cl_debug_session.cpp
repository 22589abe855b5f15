// The session's machine, its loads and the stops they keep.
#include "simulator/machine/cl_debug_session.h"

#include <algorithm>

// The host is kept by reference and must outlive the session.
clDebugSession::clDebugSession(clHost& host) : m_host(host), m_machine(std::make_unique<clSimulator>()) {}

void clDebugSession::Randomise(uint32_t seed) {
    m_machine->RandomiseMemory(seed);
}

void clDebugSession::Reset() {
    m_machine->Reset(m_host);
}

// The settings are also remembered here, because LoadFresh has to apply them again to the machine
// it creates.
void clDebugSession::SetRecording(bool on, long long budgetSteps, long long maxBytes) {
    m_recording = on;
    m_budgetSteps = budgetSteps;
    m_maxBytes = maxBytes;
    m_machine->SetRecording(on, budgetSteps, maxBytes);
}

// Breakpoints that are set are counted from the machine's per-address array, those switched off
// from the list in clStops. Watchpoints and conditions are counted whether enabled or not.
clKeptStops clDebugSession::KeptStops() const {
    const clSimulator& sim = *m_machine;
    clKeptStops kept;
    kept.m_breakpoints = static_cast<int>(std::count_if(
        sim.Breakpoints(), sim.Breakpoints() + clSimulator::kMemorySize, [](uint8_t b) { return b != 0; }));
    kept.m_disabledBreakpoints = static_cast<int>(sim.Stops().DisabledBreakpoints().size());
    kept.m_watchpoints = static_cast<int>(sim.Stops().Watchpoints().size());
    kept.m_conditions = static_cast<int>(sim.Stops().Conditions().size());
    return kept;
}

clLoadReport clDebugSession::Load(const clProgramImage& image) {
    clLoadReport report;
    if (!image.m_complete) {
        // A HEX load that stopped leaves the bytes of the records before the stop, and resets nothing.
        for (const clAsmChunk& chunk : image.m_chunks)
            for (std::size_t i = 0; i < chunk.m_bytes.size(); ++i)
                m_machine->PokeByte(static_cast<uint16_t>(chunk.m_address + i), chunk.m_bytes[i]);
        return report;
    }
    m_machine->LoadImage(image.m_chunks, image.m_symbols, m_host);
    report.m_loaded = true;
    report.m_kept = KeptStops();
    return report;
}

clLoadReport clDebugSession::LoadFresh(const clProgramImage& image, uint32_t seed, uint16_t vectorBase) {
    clLoadReport report;
    if (!image.m_complete) return report;
    const clSimulator& old = *m_machine;
    auto fresh = std::make_unique<clSimulator>();
    fresh->SetStartVectorBase(vectorBase);
    fresh->RandomiseMemory(seed);
    // Copies the watchpoints, conditions and switched-off breakpoints. Breakpoints that are set
    // live in the machine's own array, so the loop below carries them over separately.
    fresh->EditStops([&old](clStops& stops) { stops = old.Stops(); });
    for (int address = 0; address < clSimulator::kMemorySize; ++address)
        if (old.Breakpoints()[address]) fresh->EnableBreakpoint(static_cast<uint16_t>(address), true);
    for (const bool high : {false, true}) fresh->SetBreakOnAccess(high, old.BreakOnAccess(high));
    // Comes after SetStartVectorBase and RandomiseMemory: the load resets the machine to the
    // vector base, and the program's bytes must land on top of the random fill.
    fresh->LoadImage(image.m_chunks, image.m_symbols, m_host);
    if (m_recording) fresh->SetRecording(true, m_budgetSteps, m_maxBytes);
    // Destroys the previous machine, so old and any reference obtained from Machine() are dangling
    // from here on.
    m_machine = std::move(fresh);
    report.m_loaded = true;
    report.m_kept = KeptStops();
    return report;
}
