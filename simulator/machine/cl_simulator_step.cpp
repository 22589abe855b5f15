// Step, run and halt. This is the hot path of a run: no allocation and no formatting per step; the trace
// keeps a compact record whose text is made when it is read.
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

#include "model/emulator/emu_dispatch.h"
#include "simulator/machine/cl_simulator.h"

namespace {

constexpr const char* kNoListingLineMessage =
    "The current PC location is either outside the external RAM or else it was not thought to be a valid "
    "code location when the image was originally loaded. Refer to documentation as to how to proceed from "
    "here.";
constexpr const char* kViolationBreakMessage = "Breaking on memory access violation.";

// A step adds at most one entry per logged access besides its own; a run tells the host of its steps
// before this many entries are new, well before the ring would drop one.
constexpr long long kUntoldTraceLimit = clSimulator::kTraceSize - 4 * (1 + clMemAccess::kLogCapacity);

// The 64-bit counters never reach their end in real use; should one, it wraps instead of overflowing.
int64_t WrappingAdd(int64_t counter, int amount) {
    return static_cast<int64_t>(static_cast<uint64_t>(counter) + static_cast<uint64_t>(amount));
}

uint16_t GetWord(const uint8_t* memory, int address) {
    return static_cast<uint16_t>(memory[address] | memory[address + 1] << 8);
}

void PutWord(uint8_t* memory, int address, uint16_t value) {
    memory[address] = static_cast<uint8_t>(value);
    memory[address + 1] = static_cast<uint8_t>(value >> 8);
}

// The counter and the timer stand side by side in the state and in memory, the counter first. A step
// moves them as one little-endian 32-bit word, the counter in its low half: one store each into memory
// and into the state, whose next load takes the value straight from that store.
static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(clMachineState, m_timer) == offsetof(clMachineState, m_counter) + 2 &&
              clSimulator::kTimerAddress == clSimulator::kCounterAddress + 2);

uint32_t LoadClock(const clMachineState& state) {
    uint32_t clock;
    std::memcpy(&clock, reinterpret_cast<const unsigned char*>(&state) + offsetof(clMachineState, m_counter),
                sizeof clock);
    return clock;
}

void StoreClock(clMachineState& state, uint32_t clock) {
    std::memcpy(reinterpret_cast<unsigned char*>(&state) + offsetof(clMachineState, m_counter), &clock,
                sizeof clock);
}

// The clock after cycles: the counter counts up, the timer down, each modulo 65536.
uint32_t AdvanceClock(uint32_t clock, int cycles) {
    const auto counter = static_cast<uint16_t>(clock + static_cast<uint32_t>(cycles));
    const auto timer = static_cast<uint16_t>((clock >> 16) - static_cast<uint32_t>(cycles));
    return counter | static_cast<uint32_t>(timer) << 16;
}

// Where a step copies the input word, the counter and the timer before its instruction; clUndoStep::m_images
// keeps the words they overwrote, in this order. The step writes the three by name: a loop over this table
// cost a run a tenth of its speed.
constexpr int kImageAddresses[3] = {clSimulator::kInputAddress, clSimulator::kCounterAddress,
                                    clSimulator::kTimerAddress};

}  // namespace

// A step at a PC that has a listing line: its execution count, the peripheral images, the instruction and
// its trace record, the counters and the access checks. The bus logs straight into the trace record, which
// keeps the log until the next step; hint, when given, gathers the addresses written.
template <bool kProfile>
EMU_HOT_INLINE clSimulator::LineOutcome clSimulator::ExecuteLine(int32_t line, clUndoSink* undo,
                                                                 clChangeHint* hint, bool keepRegisters) {
    const clListingLine& listed = m_pListing[line];
    const uint16_t pc = m_registers[REG_PC];
    m_execCount[pc] = WrappingAdd(m_execCount[pc], 1);
    clUndoStep* undoStep = undo ? &OpenUndo(*undo) : nullptr;

    // Straight into memory: neither logged nor ever a violation.
    const uint32_t clock = LoadClock(*this);
    PutWord(m_pMemory, kInputAddress, m_input);
    std::memcpy(m_pMemory + kCounterAddress, &clock, sizeof clock);

    clTraceRecord& record = NewTraceRecord();
    if (keepRegisters || (TraceIndex(0) & (kKeepRegistersEvery - 1)) == 0) {
        record.OpenInstruction(m_instructionCount, line, m_registers);
    } else {
        record.OpenWithoutRegisters(m_instructionCount, line);
    }
    m_bus.LogInto(record.m_access);

    const int cycles = EMU_ExecuteKind(listed.m_kind, *listed.m_pDecode, m_registers, m_bus);
    m_instructionCount = WrappingAdd(m_instructionCount, 1);
    m_cycleCount = WrappingAdd(m_cycleCount, cycles);
    // Loaded again rather than held across the instruction, which needs every register it can get.
    StoreClock(*this, AdvanceClock(LoadClock(*this), cycles));

    const int nAccesses = m_bus.m_count;
    if constexpr (kProfile) CountProfile(pc, cycles, record.m_access, nAccesses, 1);
    record.m_nAccesses = static_cast<uint8_t>(nAccesses);
    LineOutcome outcome;
    if (nAccesses > 0) {
        for (int i = 0; i < nAccesses; ++i) {
            const clBusAccess& access = record.m_access[i];
            if (hint && access.IsWrite()) hint->AddWrite(access.m_address);
            if (IsInvalidAddress(access.m_address)) [[unlikely]]
                outcome.m_violation = CheckAccess(access) || outcome.m_violation;
        }
        // Calls and returns access the stack, so a step without accesses skips the call stack's test: a
        // compare a step would cost a tight loop a twentieth of its speed. SP moved by such a step is
        // caught at the next step with accesses, and CallStack() does not list the frames it left.
        if (IsCallKind(listed.m_kind) || m_registers[REG_SP] > m_callLimit) [[unlikely]]
            FollowCalls(pc, undoStep, undo);
    }
    if (undoStep) {
        undoStep->m_nAccesses = static_cast<uint8_t>(nAccesses);
        for (int i = 0; i < nAccesses; ++i) undo->m_accesses.push_back(record.m_access[i]);
    }
    return outcome;
}

clSimulator::LineOutcome clSimulator::ExecuteOne(int32_t line, clUndoSink* undo, clChangeHint* hint) {
    return m_profiling ? ExecuteLine<true>(line, undo, hint, true)
                       : ExecuteLine<false>(line, undo, hint, true);
}

void clSimulator::CountProfile(uint16_t pc, int cycles, const clBusAccess* accesses, int nAccesses,
                               int sign) {
    m_profile.m_cycles[pc] = WrappingAdd(m_profile.m_cycles[pc], sign * cycles);
    for (int i = 0; i < nAccesses; ++i) {
        const clBusAccess& access = accesses[i];
        int64_t* counts = access.IsWrite() ? m_profile.m_writes : m_profile.m_reads;
        counts[access.m_address] = WrappingAdd(counts[access.m_address], sign);
        if (access.m_word) {
            const auto high = static_cast<uint16_t>(access.m_address + 1);
            counts[high] = WrappingAdd(counts[high], sign);
        }
    }
}

// An access to an invalid region: its violation entry, and whether its region breaks a run. The step's
// registers are made first, before its violations stand between it and the steps before it: a run
// making violations every step still finds registers within a few entries.
bool clSimulator::CheckAccess(const clBusAccess& access) {
    const bool breaks = access.m_address < 0xA000 ? m_breakOnLowInvalid : m_breakOnHighInvalid;
    if (TraceSlot(0).m_kind == clTraceKind::InstructionLater) MakeRegisters(0);
    NewTraceRecord().SetViolation(access);
    return breaks;
}

void clSimulator::CountUnlisted(uint16_t pc) {
    // Nothing executes: the log must not show the previous instruction's accesses to a watchpoint.
    m_bus.ClearLog();
    m_execCount[pc] = WrappingAdd(m_execCount[pc], 1);
}

clUndoStep& clSimulator::OpenUndo(clUndoSink& undo) const {
    clUndoStep& step = undo.m_steps.emplace_back();
    step.m_before = *this;
    for (int i = 0; i < 3; ++i) step.m_images[i] = GetWord(m_pMemory, kImageAddresses[i]);
    step.m_nAccesses = clUndoStep::kUnlisted;
    step.m_savedFrame = 0;
    return step;
}

void clSimulator::ReplayStep(clUndoSink& undo) {
    const uint16_t pc = m_registers[REG_PC];
    const int32_t line = m_pListingIndex[pc];
    if (line < 0) {
        OpenUndo(undo);
        CountUnlisted(pc);
        return;
    }
    ExecuteOne(line, &undo, nullptr);
}

void clSimulator::UndoStep(const clUndoStep& step, const clBusAccess* accesses) {
    // The bus log's writes newest first, then the images the step wrote before them.
    for (int i = step.Accesses() - 1; i >= 0; --i)
        if (accesses[i].IsWrite()) m_pMemory[accesses[i].m_address] = accesses[i].m_old;
    for (int i = 0; i < 3; ++i) PutWord(m_pMemory, kImageAddresses[i], step.m_images[i]);
    const uint16_t pc = step.m_before.m_registers[REG_PC];
    m_execCount[pc] = WrappingAdd(m_execCount[pc], -1);
    if (m_profiling) {
        const auto cycles = static_cast<int>(m_cycleCount - step.m_before.m_cycleCount);
        CountProfile(pc, cycles, accesses, step.Accesses(), -1);
        // The frame the step pushed still holds its slot until the slot is restored.
        if (step.m_savedFrame) {
            int64_t& calls = m_profile.m_calls[m_callFrames.m_slots[step.m_before.m_callTop].m_target];
            calls = WrappingAdd(calls, -1);
        }
    }
    if (step.m_savedFrame) RestoreCallSlot(step, accesses - clUndoStep::kFrameEntries);
    static_cast<clMachineState&>(*this) = step.m_before;
}

void clSimulator::Step(clHost& host, bool& violation) {
    if (m_pHistory) m_pHistory->BeginStep(*this);
    const uint16_t pc = m_registers[REG_PC];
    const int32_t line = m_pListingIndex[pc];
    if (line < 0) {
        CountUnlisted(pc);
        if (m_pHistory) m_pHistory->EndStep(*this);
        m_running = false;
        violation = false;
        RecordStop(clStopKind::InvalidPc, pc);
        host.ShowMessage(kNoListingLineMessage);
        return;
    }
    clChangeHint hint;
    hint.m_registersChanged = true;
    hint.m_pcChanged = true;
    violation = ExecuteOne(line, nullptr, &hint).m_violation;
    if (m_pHistory) m_pHistory->EndStep(*this);
    if (violation) {
        RecordStop(clStopKind::Violation, m_registers[REG_PC], FirstBreakingAccess());
    } else {
        RecordStop(clStopKind::StepLimit, m_registers[REG_PC]);
    }
    host.UpdateAllViews(hint);
}

void clSimulator::BeginRun() {
    AppendTrace("RUN");
    m_running = true;
}

long long clSimulator::RunSlice(clHost& host, long long maxSteps) {
    return m_profiling ? RunSteps<true>(host, maxSteps) : RunSteps<false>(host, maxSteps);
}

template <bool kProfile>
long long clSimulator::RunSteps(clHost& host, long long maxSteps) {
    // The views hear of the steps together: before a message, at the end of the slice, and before the
    // trace ring could drop an entry that the host has not yet been told about. The gathered hint keeps
    // every written address, the first few listed and the rest as a range, so the lamps still show
    // each written byte; a hint per writing step cost a tight loop a fifth of its speed.
    clChangeHint untold;
    long long tellAtTraceTotal = m_traceTotal + kUntoldTraceLimit;
    long long done = 0;
    // The host has been told of the steps before this one; a step marks nothing in untold by itself.
    long long untoldFrom = 0;
    // Held for the slice: the stops change only between slices, and a run without them or a goal pays
    // one register test a step.
    const bool armed = m_stops.Armed() || m_goalSet;
    // The trace records of most steps leave out the registers, which TraceRecord makes again from the
    // nearest older step that has them. The first step's are set here, in the slot it will take.
    clTraceRecord& first = TraceSlot(-1);
    first.m_regs = m_registers;
    first.m_regsTotal = m_traceTotal + 1;
    while (m_running && done < maxSteps) {
        const uint16_t pc = m_registers[REG_PC];
        const int32_t line = m_pListingIndex[pc];
        bool violation = false;
        if (line < 0) {
            TellUntold(host, untold, done > untoldFrom, tellAtTraceTotal);
            // Step takes its flag by reference; a flag of its own keeps the loop's out of memory.
            bool stepViolation = false;
            Step(host, stepViolation);
            violation = stepViolation;
            untoldFrom = done + 1;
        } else {
            if (m_pHistory) m_pHistory->BeginStep(*this);
            violation = ExecuteLine<kProfile>(line, nullptr, &untold, false).m_violation;
            if (m_pHistory) m_pHistory->EndStep(*this);
            if (violation || m_traceTotal >= tellAtTraceTotal) {
                TellUntold(host, untold, true, tellAtTraceTotal);
                untoldFrom = done + 1;
            }
        }
        ++done;
        if (violation) {
            RecordStop(clStopKind::Violation, m_registers[REG_PC], FirstBreakingAccess());
            m_running = false;
            host.ShowMessage(kViolationBreakMessage);
        }
        // Tested at the new PC, so a run started on a breakpoint executes that instruction first.
        // Without watchpoints and conditional breakpoints the breakpoint byte is the only test.
        if (armed) {
            StopFor(m_stops.AfterStep(*this, m_bus));
            if (m_goalSet) CheckGoal();
        } else if (m_pBreakpoints[m_registers[REG_PC]] != 0) {
            StopAtBreakpoint();
        }
    }
    TellUntold(host, untold, done > untoldFrom, tellAtTraceTotal);
    if (!m_running) m_goalSet = false;
    return done;
}

void clSimulator::EndRun(clHost& host) {
    m_goalSet = false;
    clChangeHint hint;
    hint.m_runEnded = true;
    host.UpdateAllViews(hint);
}

void clSimulator::Run(clHost& host) {
    BeginRun();
    RunSlice(host, std::numeric_limits<long long>::max());
    EndRun(host);
}

void clSimulator::TellUntold(clHost& host, clChangeHint& untold, bool stepped, long long& tellAtTraceTotal) {
    if (!stepped) return;
    untold.m_registersChanged = true;
    untold.m_pcChanged = true;
    host.UpdateAllViews(untold);
    untold = clChangeHint();
    tellAtTraceTotal = m_traceTotal + kUntoldTraceLimit;
}

void clSimulator::Halt() {
    if (m_running) RecordStop(clStopKind::Halted, m_registers[REG_PC]);
    m_running = false;
    AppendTrace("HALT");
}
