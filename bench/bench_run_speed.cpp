// Speed of a headless run on two programs, against a reference step kept here: the step as it was before
// the direct calls (virtual Execute and NumCycles, a full trace record and a hint to the host for every
// instruction), doing the same bookkeeping on the same machine. Prints, for each program, instructions
// per second and the ratio to the reference, medians of several interleaved runs over CPU time.
//   tight loop:    LD.W R0, #0 then ADDQ R0, #1; ADDQ R1, #-1; BUC back to the ADDQ
//   mixed program: 24 one-byte ALU instructions (ADDQ, XOR, ADD on R1-R3), ADDQ R0, #-1; BNE; JMP
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "simulator/machine/cl_simulator.h"

namespace {

constexpr int kRepetitions = 7;
constexpr long long kSteps = 20'000'000;
constexpr uint16_t kStart = 0x0100;

std::vector<uint8_t> TightLoop() {
    return {0xD0, 0x00, 0x00,  // 0100  LD.W R0, #0x0000
            0x54,              // 0103  ADDQ R0, #1
            0x5D,              // 0104  ADDQ R1, #-1
            0xE0, 0xFC};       // 0105  BUC 0x0103
}

// The same pseudo-random choice of operation and registers for every build, so runs compare.
std::vector<uint8_t> MixedProgram() {
    std::vector<uint8_t> bytes = {0xD0, 0x00, 0x00};  // 0100  LD.W R0, #0x0000
    const int loop = kStart + static_cast<int>(bytes.size());
    const uint8_t quick[4] = {0x04, 0x00, 0x0C, 0x08};  // ADDQ +1, +2, -1, -2 in bits 3-2
    uint32_t seed = 12345;
    for (int i = 0; i < 24; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int kind = (seed >> 16) % 3;
        const int rd = 1 + (seed >> 8) % 3;
        int rs = 1 + (seed >> 12) % 3;
        if (rs == rd) rs = rd % 3 + 1;
        const uint8_t operation = kind == 0   ? (0x50 | quick[i % 4])
                                  : kind == 1 ? (0x20 | rs << 2)
                                              : (0x40 | rs << 2);
        bytes.push_back(static_cast<uint8_t>(operation | rd));
    }
    bytes.push_back(0x5C);  // ADDQ R0, #-1
    const int after = kStart + static_cast<int>(bytes.size()) + 2;
    bytes.push_back(0xE6);  // BNE loop
    bytes.push_back(static_cast<uint8_t>(loop - after));
    bytes.insert(bytes.end(),
                 {0xF3, static_cast<uint8_t>(loop), static_cast<uint8_t>(loop >> 8)});  // JMP loop
    return bytes;
}

void Load(clSimulator& sim, clHost& host, const std::vector<uint8_t>& program) {
    std::fill_n(sim.m_pMemory, clSimulator::kMemorySize, 0);
    sim.m_pMemory[0] = 0xF3;  // 0000  JMP 0x0100
    sim.m_pMemory[1] = kStart & 0xFF;
    sim.m_pMemory[2] = kStart >> 8;
    std::copy(program.begin(), program.end(), sim.m_pMemory + kStart);
    for (int r = 0; r < 7; ++r) sim.m_registers[r] = 0;
    sim.Reset(host);
}

// The reference step's trace record: every field of the bus log, whatever the instruction logged.
struct ReferenceRecord {
    int kind;
    int nAccesses;
    uint16_t regs[6];
    int64_t number;
    int32_t line;
    const char* accessKind[clMemAccess::kLogCapacity];
    uint16_t accessAddress[clMemAccess::kLogCapacity];
    uint16_t accessValue[clMemAccess::kLogCapacity];
};

struct Reference {
    ReferenceRecord ring[clSimulator::kTraceSize];
    int head = 0;
    long long total = 0;

    ReferenceRecord& NewRecord() {
        if (--head < 0) head = clSimulator::kTraceSize - 1;
        ++total;
        return ring[head];
    }

    // One step of the machine's run, the bookkeeping written out and every call through the interface.
    bool Step(clSimulator& sim, clHost& host) {
        const uint16_t pc = sim.m_registers[REG_PC];
        const int32_t line = sim.m_pListingIndex[pc];
        ++sim.m_execCount[pc];
        if (line < 0) return false;
        clDecode* instruction = sim.m_pListing[line].m_pDecode.get();
        sim.m_bus.ClearLog();
        const uint16_t words[3][2] = {{0x8032, sim.m_input}, {0x8000, sim.m_counter}, {0x8002, sim.m_timer}};
        for (const auto& [address, value] : words) {
            sim.m_pMemory[address] = static_cast<uint8_t>(value);
            sim.m_pMemory[address + 1] = static_cast<uint8_t>(value >> 8);
        }
        const uint16_t before[6] = {sim.m_registers[REG_R0], sim.m_registers[REG_R1],
                                    sim.m_registers[REG_R2], sim.m_registers[REG_R3],
                                    sim.m_registers[REG_SP], sim.m_registers[REG_PS]};
        instruction->Execute(sim.m_registers, sim.m_bus);
        const int cycles = instruction->NumCycles();
        ++sim.m_instructionCount;
        sim.m_cycleCount += cycles;
        sim.m_timer = static_cast<uint16_t>(sim.m_timer - cycles);
        sim.m_counter = static_cast<uint16_t>(sim.m_counter + cycles);
        ReferenceRecord& record = NewRecord();
        record.kind = 1;
        record.number = sim.m_instructionCount - 1;
        record.line = line;
        std::copy(std::begin(before), std::end(before), record.regs);
        record.nAccesses = sim.m_bus.m_count;
        clChangeHint hint;
        hint.m_registersChanged = true;
        hint.m_pcChanged = true;
        for (int i = 0; i < sim.m_bus.m_count; ++i) {
            const clBusAccess& access = sim.m_bus.m_log[i];
            record.accessKind[i] = access.KindText();
            record.accessAddress[i] = access.m_address;
            record.accessValue[i] = access.m_value;
            const uint16_t address = access.m_address;
            if (access.IsWrite()) hint.AddWrite(address);
            if ((address >= 0x9000 && address <= 0x9FFF) || address >= 0xA100) NewRecord().kind = 2;
        }
        host.UpdateAllViews(hint);
        return sim.m_pBreakpoints[sim.m_registers[REG_PC]] == 0;
    }
};

// Instructions per CPU second of the machine's run and of the reference step, runs interleaved.
void Measure(const char* name, const std::vector<uint8_t>& program) {
    QuietHost host;
    clSimulator sim;
    auto reference = std::make_unique<Reference>();
    std::vector<double> rates, referenceRates;
    for (int i = 0; i < kRepetitions; ++i) {
        Load(sim, host, program);
        double start = CpuSeconds();
        RunSteps(sim, host, kSteps);
        rates.push_back(kSteps / (CpuSeconds() - start));

        Load(sim, host, program);
        start = CpuSeconds();
        for (long long s = 0; s < kSteps && reference->Step(sim, host); ++s) {
        }
        referenceRates.push_back(kSteps / (CpuSeconds() - start));
    }
    const double rate = Median(rates);
    std::printf("%-14s %6.1f M instructions/s, %.2fx the reference step (%.1f M/s), medians of %d\n", name,
                rate / 1e6, rate / Median(referenceRates), Median(referenceRates) / 1e6, kRepetitions);
}

}  // namespace

int main() {
    Measure("tight loop:", TightLoop());
    Measure("mixed program:", MixedProgram());
    return 0;
}
