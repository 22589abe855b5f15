// Construction, memory fill, reset and the program listing; the statistics and input controls.
#include <algorithm>

#include "cl_simulator.h"

clSimulator::clSimulator() {
    m_pListing = new clListingLine[kMaxListingLines];
    m_pMemory = new uint8_t[kMemorySize];
    m_bus.m_memory = m_pMemory;
    m_bus.m_writeEnable = true;
    m_pBreakpoints = new uint8_t[kMemorySize]();
    m_pListingIndex = new int32_t[kMemorySize];
    std::fill_n(m_pListingIndex, kMemorySize, -1);
    m_execCount = new int32_t[kMemorySize]();
}

clSimulator::~clSimulator() {
    // Lines past m_nListingLines may still own an instruction from an earlier, longer listing.
    for (int j = 0; j < kMaxListingLines; ++j) delete m_pListing[j].m_pDecode;
    delete[] m_execCount;
    delete[] m_pListingIndex;
    delete[] m_pBreakpoints;
    delete[] m_pMemory;
    delete[] m_pListing;
}

void clSimulator::RandomiseMemory() {
    // xorshift32 (shifts 13, 17, 5) from a fixed start value, never seeded: every program start fills
    // memory with the same bytes. Each byte is the low 8 bits of the next value.
    uint32_t state = 2463534242u;
    for (int address = 0; address < kMemorySize; ++address) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        m_pMemory[address] = static_cast<uint8_t>(state);
    }
}

void clSimulator::Reset(clHost& host) {
    ClearStats();
    m_registers[REG_PC] = m_registers[REG_VBASE];
    BuildListing();

    m_instructionCount = 0;
    m_trace[0].m_kind = clTraceKind::Text;
    m_trace[0].m_text = "RESET";
    m_traceHead = 0;
    m_traceCount = 1;
    ++m_traceTotal;

    m_cycleCount = 0;
    m_counter = 0;
    m_timer = 0;
    m_timerCtrl = 0;
    m_joystick = 0;
    m_input = 0xFFFF;

    clChangeHint hint;
    hint.m_registersChanged = true;
    hint.m_pcChanged = true;
    host.UpdateAllViews(hint);
}

void clSimulator::BuildListing() {
    // Interim until the decoder is in the model library: an empty listing.
    std::fill_n(m_pListingIndex, kMemorySize, -1);
    m_nListingLines = 0;
}

void clSimulator::ClearStats() { std::fill_n(m_execCount, kMemorySize, 0); }

void clSimulator::SelectJoystick(int position) {
    if (position < 0 || position > 4) return;
    m_joystick = static_cast<uint16_t>(position);
    // Bits 0-3 are up, down, left, right; the selected direction reads 0.
    m_input |= 0x000F;
    if (position > 0) m_input &= static_cast<uint16_t>(~(1u << (position - 1)));
}

void clSimulator::ToggleSwitch(int s) {
    if (s < 0 || s > 11) return;
    m_input ^= static_cast<uint16_t>(1u << (s + 4));
}
