// Step, run and halt. This is the hot path of a run: no allocation and no formatting per step; the trace
// keeps a compact record whose text is made when it is read.
#include <limits>

#include "cl_simulator.h"

namespace {

constexpr const char* kNoListingLineMessage =
    "The current PC location is either outside the external RAM or else it was not thought to be a valid "
    "code location when the image was originally loaded. Refer to documentation as to how to proceed from "
    "here.";
constexpr const char* kViolationBreakMessage = "Breaking on memory access violation.";

// Memory images of the peripheral words, written before every instruction.
constexpr int kCounterAddress = 0x8000;
constexpr int kTimerAddress = 0x8002;
constexpr int kInputAddress = 0x8032;

// The invalid regions of the memory map.
constexpr int kLowInvalidFirst = 0x9000;
constexpr int kLowInvalidLast = 0x9FFF;
constexpr int kHighInvalidFirst = 0xA100;

// The 64-bit counters never reach their end in real use; should one, it wraps instead of overflowing.
int64_t WrappingAdd(int64_t counter, int amount) {
    return static_cast<int64_t>(static_cast<uint64_t>(counter) + static_cast<uint64_t>(amount));
}

void PutWord(uint8_t* memory, int address, uint16_t value) {
    memory[address] = static_cast<uint8_t>(value);
    memory[address + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

void clSimulator::Step(clHost& host, bool& violation) {
    const uint16_t pc = m_registers[REG_PC];
    const int32_t line = m_pListingIndex[pc];
    m_execCount[pc] = WrappingAdd(m_execCount[pc], 1);
    if (line < 0) {
        m_running = false;
        violation = false;
        host.ShowMessage(kNoListingLineMessage);
        return;
    }
    clDecode* instruction = m_pListing[line].m_pDecode;

    m_bus.ClearLog();
    // Straight into memory: neither logged nor ever a violation.
    PutWord(m_pMemory, kInputAddress, m_input);
    PutWord(m_pMemory, kCounterAddress, m_counter);
    PutWord(m_pMemory, kTimerAddress, m_timer);

    const int64_t number = m_instructionCount;
    const uint16_t before[6] = {m_registers[REG_R0], m_registers[REG_R1], m_registers[REG_R2],
                                m_registers[REG_R3], m_registers[REG_SP], m_registers[REG_PS]};

    instruction->Execute(m_registers, m_bus);
    m_instructionCount = WrappingAdd(m_instructionCount, 1);

    const int cycles = instruction->NumCycles();
    m_cycleCount = WrappingAdd(m_cycleCount, cycles);
    m_timer = static_cast<uint16_t>(m_timer - cycles);
    m_counter = static_cast<uint16_t>(m_counter + cycles);

    const int nAccesses = m_bus.m_count;
    clTraceRecord& record = NewTraceRecord();
    record.m_kind = clTraceKind::Instruction;
    record.m_instruction = number;
    record.m_line = line;
    for (int i = 0; i < 6; ++i) record.m_regs[i] = before[i];
    record.m_nAccesses = static_cast<uint8_t>(nAccesses);
    for (int i = 0; i < nAccesses; ++i) {
        record.m_accessKind[i] = m_bus.m_logKind[i];
        record.m_accessAddress[i] = m_bus.m_logAddress[i];
        record.m_accessValue[i] = m_bus.m_logValue[i];
    }

    clChangeHint hint;
    hint.m_registersChanged = true;
    hint.m_pcChanged = true;
    violation = false;
    for (int i = 0; i < nAccesses; ++i) {
        const char* kind = m_bus.m_logKind[i];
        const int address = m_bus.m_logAddress[i];
        if (kind[0] == 'W') hint.AddWrite(address);
        bool invalid = false;
        if (address >= kLowInvalidFirst && address <= kLowInvalidLast) {
            invalid = true;
            violation = violation || m_breakOnLowInvalid;
        } else if (address >= kHighInvalidFirst) {
            invalid = true;
            violation = violation || m_breakOnHighInvalid;
        }
        if (invalid) {
            clTraceRecord& entry = NewTraceRecord();
            entry.m_kind = clTraceKind::Violation;
            entry.m_accessKind[0] = kind;
            entry.m_accessAddress[0] = static_cast<uint16_t>(address);
        }
    }
    host.UpdateAllViews(hint);
}

void clSimulator::BeginRun() {
    AppendTrace("RUN");
    m_running = true;
}

long long clSimulator::RunSlice(clHost& host, long long maxSteps) {
    long long done = 0;
    while (m_running && done < maxSteps) {
        bool violation = false;
        Step(host, violation);
        ++done;
        if (violation) {
            host.ShowMessage(kViolationBreakMessage);
            m_running = false;
        }
        // Tested at the new PC, so a run started on a breakpoint executes that instruction first.
        if (m_pBreakpoints[m_registers[REG_PC]] != 0) {
            AppendTrace("BREAKPOINT");
            m_running = false;
        }
    }
    return done;
}

void clSimulator::EndRun(clHost& host) {
    clChangeHint hint;
    hint.m_runEnded = true;
    host.UpdateAllViews(hint);
}

void clSimulator::Run(clHost& host) {
    BeginRun();
    RunSlice(host, std::numeric_limits<long long>::max());
    EndRun(host);
}

void clSimulator::Halt() {
    m_running = false;
    AppendTrace("HALT");
}
