// Construction, memory fill, reset and the program listing; the statistics and input controls.
#include "simulator/machine/cl_simulator.h"

#include <algorithm>
#include <cstring>

#include "model/emulator/disassembler.h"
#include "simulator/machine/cl_huge_pages.h"
#include "simulator/machine/cl_unseeded_random.h"

namespace {

// Byte prefix of a listing line, " %04X : %02X %02X %02X | " with unused byte columns blank.
constexpr int kPrefixLength = 19;
constexpr char kPrefixTemplate[] = "      :          | ";
static_assert(sizeof kPrefixTemplate - 1 == kPrefixLength);
// Room left behind the prefix for the instruction text, terminator included.
constexpr int kDisassemblySize = 80;

void PutHex(char* out, unsigned value, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    }
}

void WritePrefix(char* out, const uint8_t* memory, int address, int nBytes) {
    std::memcpy(out, kPrefixTemplate, kPrefixLength);
    PutHex(out + 1, static_cast<unsigned>(address), 4);
    for (int i = 0; i < nBytes; ++i) PutHex(out + 8 + 3 * i, memory[(address + i) & 0xFFFF], 2);
}

}  // namespace

clSimulator::clSimulator()
    : m_memory(new uint8_t[kMemorySize]),
      m_breakpoints(std::make_unique<uint8_t[]>(kMemorySize)),
      m_listed(std::make_unique<uint8_t[]>(clSavedMachine::kListedBytes)),
      m_listingIndex(NewHugePageArray<int32_t>(kMemorySize)),
      m_listing(NewHugePageArray<clListingLine>(kMaxListingLines)),
      m_execCounts(NewHugePageArray<int64_t>(kMemorySize)) {
    m_pMemory = m_memory.get();
    m_pBreakpoints = m_breakpoints.get();
    m_pListingIndex = m_listingIndex.get();
    m_pListing = m_listing.get();
    m_execCount = m_execCounts.get();
    m_bus.m_memory = m_pMemory;
    m_bus.m_writeEnable = true;
    std::fill_n(m_pListingIndex, kMemorySize, -1);
}

void clSimulator::RandomiseMemory(uint32_t seed) {
    clUnseededRandom generator(seed);
    for (int address = 0; address < kMemorySize; ++address)
        m_pMemory[address] = static_cast<uint8_t>(generator.Next());
}

void clSimulator::Reset(clHost& host) {
    ClearStats();
    // The state starts afresh but for the registers and the count of trace entries ever made; the trace
    // holds "RESET" alone.
    clMachineState fresh;
    fresh.m_registers = m_registers;
    fresh.m_registers[REG_PC] = m_registers[REG_VBASE];
    fresh.m_traceTotal = m_traceTotal + 1;
    fresh.m_traceCount = 1;
    fresh.SetTraceHead(0);
    static_cast<clMachineState&>(*this) = fresh;
    TraceSlot(0).m_kind = clTraceKind::Text;
    m_traceText[TraceIndex(0)] = "RESET";
    BuildListing();
    m_stops.ClearHits();

    clChangeHint hint;
    hint.m_registersChanged = true;
    hint.m_pcChanged = true;
    hint.m_reset = true;
    host.UpdateAllViews(hint);
}

void clSimulator::BuildListing() {
    std::copy_n(m_pMemory, clSavedMachine::kListedBytes, m_listed.get());
    std::fill_n(m_pListingIndex, kMemorySize, -1);
    // External RAM is decoded linearly from 0x0000; the last instruction may reach into 0x8000-0x8001.
    int address = 0;
    int j = 0;
    while (address < kMaxListingLines) {
        clListingLine& line = m_pListing[j];
        line.m_pDecode = DecodeInstruction(m_pMemory, static_cast<uint16_t>(address));
        line.m_address = address;
        line.m_kind = line.m_pDecode->Kind();
        m_pListingIndex[address] = j;
        const int nBytes = line.m_pDecode->NumBytes();
        WritePrefix(line.m_text, m_pMemory, address, nBytes);
        line.m_pDecode->Disassemble(line.m_text + kPrefixLength, kDisassemblySize);
        ++j;
        address += nBytes;
    }
    m_nListingLines = j;
}

clChangeHint clSimulator::ClearStats() {
    EndHistory();
    std::fill_n(m_execCount, kMemorySize, 0);
    m_profile.Clear();
    clChangeHint hint;
    hint.m_profileChanged = true;
    return hint;
}
