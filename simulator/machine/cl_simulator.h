// The whole simulated computer: memory, registers, bus, program listing, breakpoints, trace ring,
// peripheral block and execution statistics.
//
// Construct it, RandomiseMemory, then Reset with the host that owns it; Reset decodes external RAM into
// the listing, and Step executes the listed instruction at PC. A run is BeginRun, then RunSlice until
// Running() is false (the owner halts it or does other work between slices), then EndRun; Run does all
// three at once. Its fields are private: views and front ends read them through the accessors
// (Registers(), Memory(), Stops()...), and between two steps the owner changes the machine through the
// edits (SetRegister, PokeByte, ToggleBreakpoint...), which return what to tell the views. Tests set up
// cases through cl_simulator_test_hook.h.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/emulator/emu_core.h"
#include "model/emulator/emu_mem_access.h"
#include "simulator/machine/cl_call_stack.h"
#include "simulator/machine/cl_history.h"
#include "simulator/machine/cl_host.h"
#include "simulator/machine/cl_huge_pages.h"
#include "simulator/machine/cl_machine_state.h"
#include "simulator/machine/cl_profile.h"
#include "simulator/machine/cl_program_symbols.h"
#include "simulator/machine/cl_run_goal.h"
#include "simulator/machine/cl_saved_machine.h"
#include "simulator/machine/cl_stop_reason.h"
#include "simulator/machine/cl_stops.h"
#include "simulator/machine/cl_trace.h"

struct clHexStop;

// One line of the program listing.
struct clListingLine {
    // Room to spare, so that a line takes 128 bytes on a 64-bit host and a step finds its line with a shift.
    static constexpr int kTextSize = 108;

    // Byte prefix (19 characters) followed by the disassembly.
    char m_text[kTextSize] = {};
    // The decoded instruction that a step executes; null until the line is first built.
    std::unique_ptr<clDecode> m_pDecode;
    // Address of the instruction's first byte.
    int32_t m_address = 0;
    // m_pDecode's class, for the step's direct calls.
    clInstrKind m_kind = clInstrKind::Other;

    const char* Text() const { return m_text; }
};
static_assert(sizeof(void*) != 8 || sizeof(clListingLine) == 128);

// The stepping state (registers, counts, peripherals, inputs, trace position) is the private
// clMachineState base: the machine reads and writes it as its own fields, others read it through State().
class clSimulator : private clMachineState {
public:
    using clMachineState::kTraceSize;
    static constexpr int kMemorySize = 0x10000;
    static constexpr int kMaxListingLines = 0x8000;
    // Memory images of the peripheral words, written before every instruction.
    static constexpr int kCounterAddress = 0x8000;
    static constexpr int kTimerAddress = 0x8002;
    static constexpr int kInputAddress = 0x8032;

    // True for the invalid regions of the memory map, 0x9000-0x9FFF and 0xA100-0xFFFF.
    static EMU_HOT_INLINE bool IsInvalidAddress(uint16_t address) {
        return (address >= 0x9000 && address <= 0x9FFF) || address >= 0xA100;
    }

    clSimulator();
    clSimulator(const clSimulator&) = delete;
    clSimulator& operator=(const clSimulator&) = delete;

    // Fills all memory from a fixed generator, seeded as srand would be (0, the default, gives the
    // never-seeded sequence): the same bytes for the same seed on every start and every host.
    void RandomiseMemory(uint32_t seed = 0);
    // Rebuilds the listing, PC := vector base, trace := "RESET", clears counters, peripherals and stats.
    void Reset(clHost& host);
    // Executes the instruction at PC. violation: an access hit an invalid region whose break flag is set.
    void Step(clHost& host, bool& violation);
    // Starts a run: "RUN" becomes the newest trace entry, m_running := true.
    void BeginRun();
    // Starts a run that also ends when it reaches goal (cl_run_goal.h), with the stop reason Goal. The
    // goal is forgotten when the run ends; a run without one pays nothing for it.
    void BeginRun(const clRunGoal& goal);
    // Step Over: true, with the goal, when the instruction at PC is a call (a JSR, a TRAP, a DIV by zero);
    // false for any other, which a single Step steps over.
    bool StepOverGoal(clRunGoal& goal) const;
    // Step Out: true, with the goal, when there is a frame to return from.
    bool StepOutGoal(clRunGoal& goal) const;
    // The active calls, innermost first (cl_call_stack.h).
    std::vector<clCallFrame> CallStack() const;
    // Steps while running, at most maxSteps times. A breaking violation (with its message), a breakpoint
    // at the new PC or a PC without a listing line ends the run. Returns the number of steps done.
    long long RunSlice(clHost& host, long long maxSteps);
    // Tells the views that the run has ended.
    void EndRun(clHost& host);
    // BeginRun, RunSlice until the run stops, EndRun.
    void Run(clHost& host);
    // Ends a run after the current step; "HALT" becomes the newest trace entry and, when it ends a run,
    // Halted the stop reason.
    void Halt();
    // Makes text the newest trace entry.
    void AppendTrace(const char* text);
    // Ends the run for cause, if it has one, with its trace entries: the watchpoint's, the condition's,
    // then "BREAKPOINT"; records the cause as the stop reason unless the run had already stopped.
    void StopFor(const clStopCause& cause);
    // Why the last run, single step or run back ended (cl_stop_reason.h): a run records what stopped
    // it (a breakpoint, a watchpoint, a condition, a PC without a line, a breaking violation, Halt, its
    // goal); a single Step records InvalidPc, Violation or else StepLimit; a run back records the stop
    // it met, StepLimit at the oldest step kept, Halted when EndRunBack ends it early. StepBack and the
    // edits leave it alone.
    const clStopReason& StopReason() const { return m_stopReason; }
    // For what the machine cannot see: the owner halted a run for a step limit or Ctrl+C (StepLimit,
    // Interrupted), or stopped stepping when its count was done. Records kind at the present PC.
    void SetStopReason(clStopKind kind);
    // Whether the steps add to m_profile.
    bool Profiling() const { return m_profiling; }
    // Trace entry k, 0 newest .. m_traceCount - 1 oldest; empty for any other k.
    std::string TraceEntry(int k) const;
    // Trace entry k as the ring keeps it: its record, and its text for a text entry. A record whose
    // registers a run left out gets them here.
    const clTraceRecord& TraceRecord(int k) const {
        const clTraceRecord& record = TraceSlot(k);
        if (record.m_kind == clTraceKind::InstructionLater) [[unlikely]]
            MakeRegisters(k);
        return record;
    }
    const std::string& TraceRecordText(int k) const { return m_traceText[TraceIndex(k)]; }
    // The text of a trace record taken from this machine's ring, as TraceEntry makes it.
    std::string TraceText(const clTraceRecord& record, const std::string& text) const;

    // Records a history of the steps from now on, keeping at least the last budgetSteps; off forgets it.
    void SetRecording(bool on, long long budgetSteps = clHistory::kDefaultSteps,
                      long long maxBytes = clHistory::kMaxBytes);
    // The history while recording, else null.
    const clHistory* History() const { return m_pHistory.get(); }
    // Steps that StepBack can undo.
    long long StepsBack() const { return m_pHistory ? m_pHistory->Available() : 0; }
    // Undoes the last n steps and tells the views; false (nothing done) when fewer are recorded.
    bool StepBack(clHost& host, long long n);
    // Undoes steps until PC reaches a breakpoint, a watchpoint or conditional breakpoint of m_stops stops
    // it, stop (when given) holds after a step, or the history begins; tells the views. Returns the
    // number of steps undone.
    long long RunBack(clHost& host, const clHistory::StopCheck& stop = {});
    // RunBack in slices, for an owner that handles events between them: BeginRunBack (m_running :=
    // true), RunBackSlice until m_running is false, EndRunBack. A slice undoes at most maxSteps steps as
    // RunBack does, tells the views, clears m_running once the run back has stopped and returns the
    // steps undone. The owner may end it early with EndRunBack: going back adds no trace entry, so the
    // machine simply stays where it is.
    void BeginRunBack() { m_running = true; }
    long long RunBackSlice(clHost& host, long long maxSteps);
    void EndRunBack(clHost& host);
    // A register, byte or statistic set from outside a step: the history so far no longer leads here.
    void EndHistory() {
        if (m_pHistory) m_pHistory->Clear();
    }

    // ---- Edits from outside a step ----
    // The one way the desktop changes the machine between steps. Each edit keeps the machine's
    // invariants itself (an edit of registers or memory ends the history; input changes are recorded
    // in it; the breakpoint bytes and m_stops' disabled breakpoints change as one) and returns the hint
    // its owner passes to the views.
    // Register index := value; the vector base as SetVectorBase sets it.
    clChangeHint SetRegister(int index, uint16_t value);
    // Sets (on) or clears bit 0..7 of PS.
    clChangeHint SetFlag(int bit, bool on);
    clChangeHint PokeByte(uint16_t address, uint8_t value);
    // Little-endian, as the bus writes a word: the low byte at address, the high one after it.
    clChangeHint PokeWord(uint16_t address, uint16_t value);
    // "SET VECTOR BASE 0x...." becomes the newest trace entry.
    clChangeHint SetVectorBase(uint16_t base);
    // Sets a clear breakpoint byte (a disabled breakpoint there is enabled) or removes a set one.
    clChangeHint ToggleBreakpoint(uint16_t address);
    // Sets or clears the byte; a cleared one stays listed as a disabled breakpoint.
    clChangeHint EnableBreakpoint(uint16_t address, bool enabled);
    // Clears the byte and forgets it as a disabled breakpoint.
    clChangeHint RemoveBreakpoint(uint16_t address);
    // Every breakpoint byte := 0, and no disabled breakpoint is left.
    clChangeHint ClearBreakpoints();
    // Watchpoints and conditional breakpoints: edit changes them through m_stops' own functions.
    clChangeHint EditStops(const std::function<void(clStops&)>& edit);
    // Whether an access to the low (0x9000-0x9FFF) or high (0xA100-0xFFFF) invalid region ends a run.
    clChangeHint SetBreakOnAccess(bool high, bool on);
    // 0 centre, 1 up, 2 down, 3 left, 4 right; other values are ignored.
    clChangeHint SelectJoystick(int position);
    // Inverts switch s (0..11) of the input word; other values are ignored.
    clChangeHint ToggleSwitch(int s);
    // The vector base a machine starts from, before its first reset or load: no trace entry.
    clChangeHint SetStartVectorBase(uint16_t base);
    // The whole input word (joystick bits 0-3, switches 4-15), recorded as the switches are.
    clChangeHint SetInput(uint16_t input);
    // A program over memory: the bytes of chunks (an address past 0xFFFF wraps to 0), its names (none
    // for a HEX file), then the reset that decodes it.
    void LoadImage(const std::vector<clAsmChunk>& chunks, clProgramSymbols symbols, clHost& host);
    // Everything but the history becomes what saved holds (checked by the state file's reader); a new
    // history starts. saved.m_programPath is its owner's.
    clChangeHint RestoreState(const clSavedMachine& saved);
    // Every execution count and profile count := 0 (Stats Reset); ends the history.
    clChangeHint ClearStats();
    // Starts or stops counting m_profile; the counts so far stay. A change ends the history, whose
    // replay and undo count as the steps were counted.
    clChangeHint SetProfiling(bool on);
    // ---- End of the edits ----

    // What a machine-state file keeps of this machine, m_programPath left empty.
    clSavedMachine CaptureState() const;

    // ---- Reading the machine ----
    // Everything a view, a report or a front end reads; the fields themselves change only through the
    // steps and the edits.
    const clMachineState& State() const { return *this; }
    const clRegisterFile& Registers() const { return m_registers; }
    int64_t InstructionCount() const { return m_instructionCount; }
    int64_t CycleCount() const { return m_cycleCount; }
    // Trace entries shown (0..kTraceSize) and made since construction. This count and ListingCount come
    // by reference, so that a view's scroller can follow them.
    const int32_t& TraceCount() const { return m_traceCount; }
    long long TraceTotal() const { return m_traceTotal; }
    uint16_t Counter() const { return m_counter; }
    uint16_t Timer() const { return m_timer; }
    uint16_t TimerCtrl() const { return m_timerCtrl; }
    uint16_t Joystick() const { return m_joystick; }
    uint16_t Input() const { return m_input; }
    // The 64 KiB memory image, one breakpoint byte per address (non-zero: set), execution counts.
    const uint8_t* Memory() const { return m_pMemory; }
    const uint8_t* Breakpoints() const { return m_pBreakpoints; }
    const int64_t* ExecCounts() const { return m_execCount; }
    // The listing: its lines, how many are valid, and the line whose instruction starts at each address
    // (-1 for none).
    const clListingLine* Listing() const { return m_pListing; }
    const int32_t& ListingCount() const { return m_nListingLines; }
    const int32_t* ListingIndex() const { return m_pListingIndex; }
    bool Running() const { return m_running; }
    // Whether an access to the high (0xA100-0xFFFF) or low (0x9000-0x9FFF) invalid region ends a run.
    bool BreakOnAccess(bool high) const { return high ? m_breakOnHighInvalid : m_breakOnLowInvalid; }
    const clProgramSymbols& Symbols() const { return m_symbols; }
    const clStops& Stops() const { return m_stops; }
    const clProfile& Profile() const { return m_profile; }
    // The bus and its log of the last step's accesses.
    const clMemAccess& Bus() const { return m_bus; }

private:
    // The history restores checkpoints and replays steps.
    friend class clHistory;
    // Tests, benchmarks and fuzzers set up their cases through it (cl_simulator_test_hook.h).
    friend struct clSimulatorTestHook;
    // The HEX loader stores each data record's bytes as it reads them, so a refused file leaves those
    // before it in memory.
    friend bool LoadIntelHex(std::istream& in, clSimulator& sim, clHost& host, clHexStop* stop);

    // The arrays below point into storage the machine owns (m_memory and the rest).
    // Number of valid lines at the start of m_pListing.
    int32_t m_nListingLines = 0;
    // The 64 KiB memory image; index = address.
    uint8_t* m_pMemory = nullptr;
    // One flag per address; non-zero = breakpoint.
    uint8_t* m_pBreakpoints = nullptr;
    // For each address, the listing line whose instruction starts there, or -1.
    int32_t* m_pListingIndex = nullptr;
    // kMaxListingLines lines.
    clListingLine* m_pListing = nullptr;
    // True from BeginRun until the run stops.
    bool m_running = false;
    // The bus, bound to m_pMemory with writes enabled.
    clMemAccess m_bus;
    // Stop a run on an access to 0x9000-0x9FFF.
    bool m_breakOnLowInvalid = true;
    // Stop a run on an access to 0xA100-0xFFFF.
    bool m_breakOnHighInvalid = true;
    // Execution count per address.
    int64_t* m_execCount = nullptr;
    // Names and source lines of the program loaded from a source; empty after a HEX load.
    clProgramSymbols m_symbols;
    // Watchpoints and conditional breakpoints; a reset clears their hit counters. NOTE: a slice reads
    // whether any is enabled once, at its start, so edit them between slices (as every owner does).
    clStops m_stops;

    // A run's trace records leave out the registers but in every kKeepRegistersEvery-th slot, in its
    // first step's (set when the run's slice starts) and in a step with a violation. The ring holds more
    // slots than it shows, so that those of the oldest entries shown can be made again from an older
    // step's, at most kKeepRegistersEvery + kLogCapacity entries back; slot m_traceTotal holds the newest.
    static constexpr int kTraceSlots = 256;
    static constexpr int kKeepRegistersEvery = 16;
    static_assert(kTraceSlots >= kTraceSize + kKeepRegistersEvery + clMemAccess::kLogCapacity &&
                  (kTraceSlots & (kTraceSlots - 1)) == 0);
    mutable clTraceRecord m_trace[kTraceSlots];
    // The text of each Text entry of the ring, at the same index.
    std::string m_traceText[kTraceSlots];
    // Memory for making a step's registers again (RegistersAfter); allocated at first use.
    mutable std::unique_ptr<uint8_t[]> m_replayMemory;

    std::unique_ptr<uint8_t[]> m_memory;
    std::unique_ptr<uint8_t[]> m_breakpoints;
    // The bytes the listing was last decoded from (clSavedMachine::kListedBytes), for a state file.
    std::unique_ptr<uint8_t[]> m_listed;
    clHugePageArray<int32_t> m_listingIndex;
    clHugePageArray<clListingLine> m_listing;
    clHugePageArray<int64_t> m_execCounts;
    // Null unless recording; the step tests it once before and once after each instruction.
    std::unique_ptr<clHistory> m_pHistory;
    // The call frames' ring; where it stands is in clMachineState.
    clCallFrames m_callFrames;
    // The goal of the present run, while m_goalSet.
    clRunGoal m_goal;
    bool m_goalSet = false;
    bool m_profiling = false;

    static constexpr EMU_HOT_INLINE bool IsCallKind(clInstrKind kind) {
        return kind == clInstrKind::clDecodeJSR_ABS || kind == clInstrKind::clDecodeJSR_R0 ||
               kind == clInstrKind::clDecodeTRAP || kind == clInstrKind::clDecodeDIV;
    }
    // After a step that moved SP, from the PC before it: pops the frames SP has left, and pushes
    // the frame of a call (saving the slot it overwrites into undo, when given). Out of line and cold,
    // so that the run's loop keeps its registers for the common step.
    [[gnu::cold, gnu::noinline]] void FollowCalls(uint16_t pc, clUndoStep* undoStep, clUndoSink* undo);
    // Drops the frames whose stack address SP has risen above.
    void PopReturnedCalls();
    // Frame k of the ring, 0 innermost.
    const clCallFrame& CallSlot(int k) const;
    // The innermost frame that SP has not risen above (m_callDepth when none is left).
    int FirstLiveCall() const;
    // Undoing a step that pushed a frame: the slot it overwrote, saved at entries.
    void RestoreCallSlot(const clUndoStep& step, const clBusAccess* entries);
    // The run's goal, reached after a step: stops the run.
    void CheckGoal();
    // Undoes at most maxSteps recorded steps until a stop of the machine's or stop (when given) holds;
    // stopped and cause say which ended it (cl_simulator_history.cpp).
    long long UndoBack(const clHistory::StopCheck& stop, long long maxSteps, bool& stopped,
                       clStopCause& cause);

    // The slot of trace entry k, 0 newest; entries past m_traceCount - 1 are older than the ring shows.
    std::size_t TraceIndex(int k) const {
        return (static_cast<std::size_t>(m_traceTotal) - static_cast<std::size_t>(k)) & (kTraceSlots - 1);
    }
    clTraceRecord& TraceSlot(int k) const { return m_trace[TraceIndex(k)]; }
    // The next slot of the trace ring, counted as a new entry.
    clTraceRecord& NewTraceRecord() {
        if (m_traceCount < kTraceSize) ++m_traceCount;
        ++m_traceTotal;
        return TraceSlot(0);
    }
    // Makes the registers of instruction entry k, and of those between it and the nearest older entry
    // that has them, by executing those steps again from that entry's registers.
    void MakeRegisters(int k) const;
    // After m_traceTotal went back: no slot holds the registers of a step to come.
    void ForgetTraceRegisters();
    // Trace entry k becomes record, with text for a text entry, as a copy of a ring that was read through
    // TraceRecord holds it.
    void PutTraceEntry(int k, const clTraceRecord& record, std::string text) {
        TraceSlot(k) = record;
        m_traceText[TraceIndex(k)] = std::move(text);
    }
    // The registers after the step of record step, whose registers are made: its instruction executed
    // again on them, its reads served from its bus log.
    clRegisterFile RegistersAfter(const clTraceRecord& step) const;
    // What a step did that its caller must act on.
    struct LineOutcome {
        // An access broke on a violation.
        bool m_violation = false;
    };
    // Executes the instruction of a listing line; with undo, writes the step's undo record there first;
    // with hint, adds the addresses the step wrote to it. Its trace record keeps the registers before it
    // when keepRegisters, else only as a run's do. kProfile adds the step to m_profile: a run picks it
    // once per slice, so the loop without it pays nothing.
    template <bool kProfile>
    LineOutcome ExecuteLine(int32_t line, clUndoSink* undo, clChangeHint* hint, bool keepRegisters);
    // ExecuteLine as Profiling() says, for the steps taken one at a time.
    LineOutcome ExecuteOne(int32_t line, clUndoSink* undo, clChangeHint* hint);
    template <bool kProfile>
    long long RunSteps(clHost& host, long long maxSteps);
    // The step's cycles at pc and the bytes its bus log read and wrote, added (+1) or taken off (-1).
    void CountProfile(uint16_t pc, int cycles, const clBusAccess* accesses, int nAccesses, int sign);
    // A step at a PC without a listing line: nothing executes, only its execution count rises.
    void CountUnlisted(uint16_t pc);
    // The step at PC made again, as Step makes it but without a host or recording, writing its undo record.
    void ReplayStep(clUndoSink& undo);
    // Opens the undo record of the step about to be made: the state and peripheral images before it.
    clUndoStep& OpenUndo(clUndoSink& undo) const;
    // Undoes the step of record step, whose bus log is accesses, to the state before it.
    void UndoStep(const clUndoStep& step, const clBusAccess* accesses);
    // Out of line and cold: a run's accesses are almost never invalid.
    [[gnu::cold, gnu::noinline]] bool CheckAccess(const clBusAccess& access);
    // When stepped (there are steps the host has not been told about), sends untold, their gathered
    // writes, with the registers and PC changed; then starts it afresh and moves tellAtTraceTotal to
    // where the next one is due.
    void TellUntold(clHost& host, clChangeHint& untold, bool stepped, long long& tellAtTraceTotal);
    void BuildListing();
    // The stop reason of cause: its watchpoint, else its condition, else the breakpoint byte.
    void RecordStop(const clStopCause& cause);
    void RecordStop(clStopKind kind, uint16_t address, const clBusAccess& access = {}, int entry = -1);
    // A breakpoint byte at the new PC stops a run without watchpoints or conditions: counted and traced.
    void StopAtBreakpoint();
    // The first access of the step's bus log that hit an invalid region whose break flag is set.
    clBusAccess FirstBreakingAccess() const;

    clStopReason m_stopReason;
    // Cycles, calls, reads and writes, counted while Profiling(). Last, so that the fields a step uses
    // keep their short offsets.
    clProfile m_profile;
};
