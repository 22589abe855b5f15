// Step, run and halt. This is the hot path of a run: no allocation and no formatting per step; the trace
// keeps a compact record whose text is made when it is read.
#include <limits>

#include "cl_simulator.h"
#include "emu_dispatch.h"

namespace {

constexpr const char* kNoListingLineMessage =
    "The current PC location is either outside the external RAM or else it was not thought to be a valid "
    "code location when the image was originally loaded. Refer to documentation as to how to proceed from "
    "here.";
constexpr const char* kViolationBreakMessage = "Breaking on memory access violation.";

// Below it no access is a violation; above it CheckAccess decides.
constexpr int kFirstInvalid = 0x9000;

// A step adds at most one entry per logged access besides its own; a run tells the host of its steps
// before this many entries are new, well before the ring would drop one.
constexpr long long kUntoldTraceLimit = clSimulator::kTraceSize - 4 * (1 + clMemAccess::kLogCapacity);

// The 64-bit counters never reach their end in real use; should one, it wraps instead of overflowing.
int64_t WrappingAdd(int64_t counter, int amount) {
    return static_cast<int64_t>(static_cast<uint64_t>(counter) + static_cast<uint64_t>(amount));
}

void PutWord(uint8_t* memory, int address, uint16_t value) {
    memory[address] = static_cast<uint8_t>(value);
    memory[address + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

// Steps 2 to 13 of a step, for a PC that has a listing line: its execution count, the instruction, its
// trace record, the counters and the access checks.
EMU_HOT_INLINE clSimulator::LineOutcome clSimulator::ExecuteLine(int32_t line) {
    const clListingLine& listed = m_pListing[line];
    const uint16_t pc = m_registers[REG_PC];
    m_execCount[pc] = WrappingAdd(m_execCount[pc], 1);

    m_bus.ClearLog();
    // Straight into memory: neither logged nor ever a violation.
    PutWord(m_pMemory, kInputAddress, m_input);
    PutWord(m_pMemory, kCounterAddress, m_counter);
    PutWord(m_pMemory, kTimerAddress, m_timer);

    clTraceRecord& record = NewTraceRecord();
    record.m_kind = clTraceKind::Instruction;
    record.m_instruction = m_instructionCount;
    record.m_line = line;
    for (int i = 0; i < 4; ++i) record.m_regs[i] = m_registers[REG_R0 + i];
    record.m_regs[4] = m_registers[REG_SP];
    record.m_regs[5] = m_registers[REG_PS];

    const int cycles = EMU_ExecuteKind(listed.Kind(), *listed.m_pDecode, m_registers, m_bus);
    m_instructionCount = WrappingAdd(m_instructionCount, 1);
    m_cycleCount = WrappingAdd(m_cycleCount, cycles);
    m_timer = static_cast<uint16_t>(m_timer - cycles);
    m_counter = static_cast<uint16_t>(m_counter + cycles);

    const int nAccesses = m_bus.m_count;
    record.m_nAccesses = static_cast<uint8_t>(nAccesses);
    record.m_writes = 0;
    LineOutcome outcome;
    for (int i = 0; i < nAccesses; ++i) {
        const uint16_t address = m_bus.m_logAddress[i];
        const bool write = m_bus.m_logKind[i][0] == 'W';
        record.m_access[i] = {address, m_bus.m_logValue[i]};
        if (write) record.m_writes = static_cast<uint16_t>(record.m_writes | 1u << i);
        if (address >= kFirstInvalid)
            outcome.m_violation = CheckAccess(address, write) || outcome.m_violation;
    }
    outcome.m_wrote = record.m_writes != 0;
    return outcome;
}

void clSimulator::AddStep(clChangeHint& hint) const {
    hint.m_registersChanged = true;
    hint.m_pcChanged = true;
    for (int i = 0; i < m_bus.m_count; ++i)
        if (m_bus.m_logKind[i][0] == 'W') hint.AddWrite(m_bus.m_logAddress[i]);
}

// An access at or above the invalid low region: a violation entry if it is invalid, and whether its
// region breaks a run.
bool clSimulator::CheckAccess(uint16_t address, bool write) {
    if (!IsInvalidAddress(address)) return false;
    const bool breaks = address < 0xA000 ? m_breakOnLowInvalid : m_breakOnHighInvalid;
    clTraceRecord& entry = NewTraceRecord();
    entry.m_kind = clTraceKind::Violation;
    entry.m_writes = write;
    entry.m_access[0] = {address, 0};
    return breaks;
}

bool clSimulator::ReplayStep() {
    const uint16_t pc = m_registers[REG_PC];
    const int32_t line = m_pListingIndex[pc];
    if (line < 0) {
        m_bus.ClearLog();
        m_execCount[pc] = WrappingAdd(m_execCount[pc], 1);
        return false;
    }
    ExecuteLine(line);
    return true;
}

void clSimulator::Step(clHost& host, bool& violation) {
    if (m_pHistory) m_pHistory->BeginStep(*this);
    const uint16_t pc = m_registers[REG_PC];
    const int32_t line = m_pListingIndex[pc];
    if (line < 0) {
        // Nothing executes: the log must not show the previous instruction's accesses to a watchpoint.
        m_bus.ClearLog();
        m_execCount[pc] = WrappingAdd(m_execCount[pc], 1);
        if (m_pHistory) m_pHistory->EndStep(*this);
        m_running = false;
        violation = false;
        host.ShowMessage(kNoListingLineMessage);
        return;
    }
    violation = ExecuteLine(line).m_violation;
    if (m_pHistory) m_pHistory->EndStep(*this);
    clChangeHint hint;
    AddStep(hint);
    host.UpdateAllViews(hint);
}

void clSimulator::BeginRun() {
    AppendTrace("RUN");
    m_running = true;
}

long long clSimulator::RunSlice(clHost& host, long long maxSteps) {
    // The views hear of the steps together: before a message, at the end of the slice, and before the
    // trace ring could drop an entry that the host has not yet been told about. The gathered hint keeps
    // every written address, the first few listed and the rest as a range, so the lamps still show
    // each written byte; a hint per writing step cost a tight loop a fifth of its speed.
    clChangeHint untold;
    long long tellAtTraceTotal = m_traceTotal + kUntoldTraceLimit;
    long long done = 0;
    // Held for the slice: the stops change only between slices, and a run without them pays one
    // register test a step.
    const bool armed = m_stops.Armed();
    while (m_running && done < maxSteps) {
        const uint16_t pc = m_registers[REG_PC];
        const int32_t line = m_pListingIndex[pc];
        bool violation = false;
        if (line < 0) {
            TellUntold(host, untold, tellAtTraceTotal);
            Step(host, violation);
        } else {
            if (m_pHistory) m_pHistory->BeginStep(*this);
            const LineOutcome outcome = ExecuteLine(line);
            if (m_pHistory) m_pHistory->EndStep(*this);
            violation = outcome.m_violation;
            if (outcome.m_wrote) {
                AddStep(untold);
            } else {
                untold.m_registersChanged = true;
                untold.m_pcChanged = true;
            }
            if (violation || m_traceTotal >= tellAtTraceTotal) TellUntold(host, untold, tellAtTraceTotal);
        }
        ++done;
        if (violation) {
            host.ShowMessage(kViolationBreakMessage);
            m_running = false;
        }
        // Tested at the new PC, so a run started on a breakpoint executes that instruction first.
        // Without watchpoints and conditional breakpoints the breakpoint byte is the only test.
        if (armed) {
            StopFor(m_stops.AfterStep(*this, m_bus));
        } else if (m_pBreakpoints[m_registers[REG_PC]] != 0) {
            AppendTrace("BREAKPOINT");
            m_running = false;
        }
    }
    TellUntold(host, untold, tellAtTraceTotal);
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

void clSimulator::TellUntold(clHost& host, clChangeHint& untold, long long& tellAtTraceTotal) {
    if (!untold.m_registersChanged) return;
    host.UpdateAllViews(untold);
    untold = clChangeHint();
    tellAtTraceTotal = m_traceTotal + kUntoldTraceLimit;
}

void clSimulator::Halt() {
    m_running = false;
    AppendTrace("HALT");
}
