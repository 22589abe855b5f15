// The machine's history: what each step needs to be undone, so the machine can step and run backwards.
//
// The machine owns one while recording (clSimulator::SetRecording). Every step stores a small undo record
// (the registers, peripheral words and counters before it, the bytes its writes overwrote, its bus log),
// texts appended to the trace and input changes are stored as events at their position, and every
// segment of the history starts with a checkpoint of the whole state so a long jump back restores one
// and undoes only the rest of a segment. The trace ring is rebuilt from the records, so it reads as it
// did at that point. A step made while behind the newest point starts a new future from there; the
// input changes of the dropped future are made again at their step. Any edit ends the history.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cl_trace.h"
#include "emu_core.h"
#include "emu_mem_access.h"

class clSimulator;

// A segment's records: room for all of them is taken when the segment starts, so appending never moves or
// allocates, and large ones sit on huge pages, whose first writes cost a page fault each per 2 MiB rather
// than per 4 KiB. Only for records that need no construction; it shrinks but never grows past its room.
template <class T>
class clHistoryArray {
public:
    explicit clHistoryArray(std::size_t capacity);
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

// One logged access of a recorded step.
struct clHistoryAccess {
    uint16_t m_address;
    // The value the bus logged (read or written).
    uint16_t m_value;
    // Write: the byte it overwrote.
    uint8_t m_old;
    bool m_write;
    // A word read (writes are logged a byte at a time).
    bool m_word;
};

class clHistory {
public:
    static constexpr long long kDefaultSteps = 10'000'000;
    static constexpr long long kMaxBytes = 1LL << 30;

    // Asked after each step undone by RunBack with that step's bus log as the step left it; true stops
    // the run back.
    using StopCheck = std::function<bool(const clSimulator&, const clMemAccess& log)>;

    // Keeps at least the last budgetSteps steps (while under kMaxBytes), dropping the oldest first.
    explicit clHistory(long long budgetSteps = kDefaultSteps);
    ~clHistory();
    clHistory(const clHistory&) = delete;
    clHistory& operator=(const clHistory&) = delete;

    // Steps that can be undone from the machine's present point.
    long long Available() const { return m_pos - Oldest(); }
    // Recorded steps ahead of the present point (after stepping back).
    long long Ahead() const { return m_end - m_pos; }
    // Steps recorded before the present point since the history began, dropped ones included.
    long long Position() const { return m_pos; }
    // Memory held by the history, in bytes.
    long long Bytes() const;
    long long BudgetSteps() const { return m_budgetSteps; }

    // Forgets everything: the next step starts a new history from the machine's state then.
    void Clear();

    // Undoes n steps; false (and nothing changes) when fewer than n are recorded.
    bool StepBack(clSimulator& sim, long long n);
    // Undoes steps until stop says so after one, or the oldest point is reached. Returns the steps undone.
    long long RunBack(clSimulator& sim, const StopCheck& stop);

    // The recording calls of the machine's step; none of them is made while the machine does not record.
    // Before an instruction executes: keeps the registers and peripheral words; returns its record.
    struct Step;
    Step& BeginStep(clSimulator& sim);
    // After it executed: its cycles and bus log (with the overwritten bytes).
    void EndStep(Step& step, int cycles, const clMemAccess& bus);
    // A step at a PC without a listing line: only its execution count was raised.
    void RecordUnlisted(clSimulator& sim);
    // A text that became the newest trace entry.
    void RecordText(const char* text);
    // The input word or joystick was changed from the values given.
    void RecordInput(const clSimulator& sim, uint16_t oldInput, uint16_t oldJoystick);

    struct Step {
        // R0, R1, R2, R3, SP, PC, PS before the step.
        uint16_t m_regs[7];
        // The memory words at the input, counter and timer addresses before the step wrote them.
        uint16_t m_image[3];
        uint16_t m_cycles;
        // Number of accesses; kUnlisted for a PC without a listing line.
        uint8_t m_nAccesses;
    };
    static constexpr uint8_t kUnlisted = 0xFF;

private:
    enum class EventKind : uint8_t { Text, Input };
    // A text appended to the trace or an input change, made after the step before m_position.
    struct Event {
        long long m_position;
        EventKind m_kind;
        std::string m_text;
        uint16_t m_input, m_joystick, m_oldInput, m_oldJoystick;
    };
    // The whole state at a segment's first position, the trace ring included.
    struct Checkpoint;
    // A checkpoint, the steps from its position on, their accesses and the events after them.
    struct Segment {
        explicit Segment(std::size_t steps);
        long long m_first = 0;
        std::unique_ptr<Checkpoint> m_start;
        clHistoryArray<Step> m_steps;
        clHistoryArray<clHistoryAccess> m_accesses;
        // By position, each after m_first and at most m_first + m_steps.size().
        std::vector<Event> m_events;
        ~Segment();
    };

    long long Oldest() const;
    Segment& Current() { return *m_segments.back(); }
    // Makes the present point the newest one, keeping the dropped future's input changes to replay.
    void Truncate();
    // Before a step at the present point: replays input changes due here, starts a segment when needed.
    void PrepareStep(clSimulator& sim);
    void StartSegment(clSimulator& sim);
    void DropOldest();
    // Undoes the events at the present point and the step before it.
    void UndoOne(clSimulator& sim, const Segment& segment);
    void RestoreCheckpoint(clSimulator& sim, const Segment& segment);
    // Rebuilds the trace ring as it was at the present point.
    void RebuildTrace(clSimulator& sim) const;
    const Segment& SegmentAt(long long position) const;

    long long m_budgetSteps;
    // Steps per segment.
    long long m_segmentSteps;
    // Position of the machine: steps recorded before it since the history began.
    long long m_pos = 0;
    // Position of the newest recorded point.
    long long m_end = 0;
    std::deque<std::unique_ptr<Segment>> m_segments;
    // Input changes of a dropped future, oldest first, made again when their step comes.
    std::deque<Event> m_replay;
    // Where in the current segment's access list the present point is.
    std::size_t m_accessEnd = 0;
};
