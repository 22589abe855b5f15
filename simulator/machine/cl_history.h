// The machine's history: enough to step and run the machine backwards.
//
// The machine owns one while recording (clSimulator::SetRecording). A run forward keeps only what the
// steps cannot make again by themselves: every segment of the history starts with a checkpoint of the
// whole state, the trace ring included, and texts appended to the trace and input changes are stored as
// events at their position. The steps are deterministic, so going back into a segment restores its
// checkpoint and executes its steps again up to the target, and that replay keeps each step's undo record
// (the registers and peripheral words before it, its cycles, its bus log with the bytes its writes
// overwrote), so further steps and runs back within the segment undo one record at a time. The trace ring
// keeps the entries the replayed steps made; going back further than it holds undoes a few hundred more
// steps and executes them again, so that the steps make their own entries. A step made while behind the
// newest point starts a new future from there; the input changes of the dropped future are made again at
// their step. Any edit ends the history.
#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/emulator/emu_core.h"
#include "model/emulator/emu_mem_access.h"
#include "simulator/machine/cl_machine_state.h"
#include "simulator/machine/cl_trace.h"

class clSimulator;

// The undo records of a replayed segment: room for all of them is taken once, so appending never moves or
// allocates, and large ones sit on huge pages, whose first writes cost a page fault each per 2 MiB rather
// than per 4 KiB. Only for plain records, which live in the storage as soon as it is taken; it shrinks but
// never grows past its room.
template <class T>
class clHistoryArray {
public:
    explicit clHistoryArray(std::size_t capacity);
    // The storage an array of that capacity takes.
    static std::size_t StorageBytes(std::size_t capacity);
    std::size_t size() const { return m_size; }
    T* data() { return m_data.get(); }
    const T* data() const { return m_data.get(); }
    T& operator[](std::size_t i) { return m_data.get()[i]; }
    const T& operator[](std::size_t i) const { return m_data.get()[i]; }
    T& emplace_back() { return m_data.get()[m_size++]; }
    void push_back(const T& value) { m_data.get()[m_size++] = value; }
    // Drops the records from count on.
    void resize(std::size_t count) { m_size = count; }

private:
    std::unique_ptr<T, void (*)(void*)> m_data;
    std::size_t m_size = 0;
};

// What undoes one step, written by the step itself: the state before it and the memory words it copied
// into the peripheral images; its bus log, with the bytes its writes overwrote, follows in the sink's
// access array. A step that pushed a call frame first puts there the ring slot the frame overwrote, as
// kFrameEntries entries (call site and target, then return and stack address, in each entry's address
// and value); a call logs at most 3 accesses, so the array's room of kLogCapacity a step holds them.
struct clUndoStep {
    static constexpr uint8_t kUnlisted = 0xFF;
    static constexpr int kFrameEntries = 2;

    clMachineState m_before;
    // The words at the input, counter and timer images before the step wrote them.
    uint16_t m_images[3];
    // Entries of the bus log; kUnlisted for a PC without a listing line, where nothing executed.
    uint8_t m_nAccesses;
    // 1 when the overwritten call slot precedes the bus log.
    uint8_t m_savedFrame;

    int Accesses() const { return m_nAccesses == kUnlisted ? 0 : m_nAccesses; }
    int FrameEntries() const { return m_savedFrame ? kFrameEntries : 0; }
};
// The saved call slot takes what was padding: the undo records stay as large as before.
static_assert(sizeof(clUndoStep) == sizeof(clMachineState) + 8);

// Where a step writes its undo record: a replay passes one, a run forward none.
struct clUndoSink {
    clHistoryArray<clUndoStep>& m_steps;
    clHistoryArray<clBusAccess>& m_accesses;
};

class clHistory {
public:
    static constexpr long long kDefaultSteps = 10'000'000;
    static constexpr long long kMaxBytes = 1LL << 30;

    // Asked after each step undone by RunBack with that step's bus log as the step left it; true stops
    // the run back.
    using StopCheck = std::function<bool(const clSimulator&, const clMemAccess& log)>;

    // Keeps at least the last budgetSteps steps while everything it holds stays within maxBytes,
    // dropping the oldest first.
    explicit clHistory(long long budgetSteps = kDefaultSteps, long long maxBytes = kMaxBytes);
    ~clHistory();
    clHistory(const clHistory&) = delete;
    clHistory& operator=(const clHistory&) = delete;

    // Steps that can be undone from the machine's present point.
    long long Available() const { return m_pos - Oldest(); }
    // Recorded steps ahead of the present point (after stepping back).
    long long Ahead() const { return m_end - m_pos; }
    // Steps recorded before the present point since the history began, dropped ones included.
    long long Position() const { return m_pos; }
    // Memory held by the history, in bytes, the room kept for the undo records of going back included.
    long long Bytes() const;
    long long BudgetSteps() const { return m_budgetSteps; }

    // Forgets everything: the next step starts a new history from the machine's state then.
    void Clear();

    // Undoes n steps; false (and nothing changes) when fewer than n are recorded.
    bool StepBack(clSimulator& sim, long long n);
    // Undoes steps until stop says so after one, the oldest point is reached or maxSteps are undone.
    // Returns the steps undone.
    long long RunBack(clSimulator& sim, const StopCheck& stop, long long maxSteps = LLONG_MAX);

    // Made before every step of the machine while it records, whether PC has a listing line or not. Most
    // steps only count; the rest start a segment or drop a future stepped back from.
    void BeginStep(clSimulator& sim) {
        if (m_pos >= m_countUntil) [[unlikely]]
            PrepareStep(sim);
        m_end = ++m_pos;
    }
    // Made after every such step: the input changes of a dropped future are made again where they were
    // made before, as soon as the machine gets there.
    void EndStep(clSimulator& sim) {
        if (m_pos == m_replayAt) [[unlikely]]
            ReplayInput(sim);
    }
    // A text that became the newest trace entry.
    void RecordText(const char* text);
    // The input word or joystick was changed.
    void RecordInput(const clSimulator& sim);

private:
    enum class EventKind : uint8_t { Text, Input };
    // A text appended to the trace or an input change, made after the step before m_position.
    struct Event {
        long long m_position;
        EventKind m_kind;
        std::string m_text;
        uint16_t m_input, m_joystick;
    };
    // The whole state at a segment's first position, the trace ring included.
    struct Checkpoint;
    // A checkpoint and the events after it; its steps run to the next segment's first position or the end.
    struct Segment {
        long long m_first = 0;
        std::unique_ptr<Checkpoint> m_start;
        // By position, each after m_first and at most at the segment's last position.
        std::vector<Event> m_events;
        ~Segment();
    };

    long long Oldest() const;
    Segment& Current() { return *m_segments.back(); }
    // Makes the present point the newest one, keeping the dropped future's input changes to replay.
    void Truncate();
    // Before a step that does more than count: starts a segment when one is full and works out how many
    // of the next steps may only count.
    void PrepareStep(clSimulator& sim);
    // Makes the input changes of m_replay due at the present point, recording them again.
    void ReplayInput(clSimulator& sim);
    void ReplayChanged() { m_replayAt = m_replay.empty() ? -1 : m_replay.front().m_position; }
    void StartSegment(clSimulator& sim);
    // Drops the oldest segments that the budget no longer needs, counting a checkpoint about to be made.
    void DropOldest();
    // Executes segment's steps again from position from up to position upTo, with its events, keeping
    // their undo records and the trace entries they make; the machine is then exactly as it was at upTo.
    // From the segment's first position it restores the checkpoint first; from a later one the machine
    // stands there, undone, and the undo records before it are kept.
    void Replay(clSimulator& sim, const Segment& segment, long long from, long long upTo);
    // The undo records reach the step before the present point.
    bool UndoCovers() const { return m_undoSegment && m_pos > m_undoFirst && m_pos <= m_undoEnd; }
    void ForgetUndo() { m_undoSegment = nullptr; }
    // Undoes the step before the present point, and so the events after it, from the undo records.
    void UndoOne(clSimulator& sim);
    // Makes the trace ring what it was at the present point. The entries the replay's steps made stay in
    // the ring; when the oldest entry shown is no longer there, the steps that made the ring are undone
    // and executed again.
    void RebuildTrace(clSimulator& sim);
    const Segment& SegmentAt(long long position) const;

    long long m_budgetSteps;
    long long m_maxBytes;
    // Steps per segment.
    long long m_segmentSteps;
    // Position of the machine: steps recorded before it since the history began.
    long long m_pos = 0;
    // Position of the newest recorded point.
    long long m_end = 0;
    // A step at a position below it only counts; BeginStep sees anything else from there.
    long long m_countUntil = 0;
    std::deque<std::unique_ptr<Segment>> m_segments;
    // Checkpoints of dropped segments, used again so that a long recording stops asking for new memory.
    std::vector<std::unique_ptr<Checkpoint>> m_spare;
    // Input changes of a dropped future, oldest first, made again when their point comes.
    std::deque<Event> m_replay;
    // Position of the first of them, or -1.
    long long m_replayAt = -1;
    // While replaying, the texts the steps append are already recorded.
    bool m_replaying = false;

    // The undo records of the steps m_undoFirst to m_undoEnd - 1 of m_undoSegment, if not null.
    const Segment* m_undoSegment = nullptr;
    long long m_undoFirst = 0, m_undoEnd = 0;
    std::unique_ptr<clHistoryArray<clUndoStep>> m_undoSteps;
    std::unique_ptr<clHistoryArray<clBusAccess>> m_undoAccesses;
    // Where in m_undoAccesses the present point is.
    std::size_t m_accessEnd = 0;
    // The trace ring holds the entries the last replay made whose m_traceTotal is above it: whatever
    // writes the ring after going back (a step, a text, an edit) also forgets the undo records.
    long long m_traceKeptAbove = 0;
};
