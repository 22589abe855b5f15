// Recording steps, undoing them, checkpoints, the budget and the rebuilt trace ring.
#include "simulator/machine/cl_history.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "simulator/machine/cl_huge_pages.h"
#include "simulator/machine/cl_simulator.h"

namespace {

// Segments are long enough that copying a checkpoint costs a run little per step, short enough that
// replaying one to go back into it stays well within a frame.
constexpr long long kMaxSegmentSteps = 1 << 18;
constexpr long long kMinSegmentSteps = 1 << 12;
constexpr int kSegmentsPerBudget = 8;
// Enough for a recording that drops a segment each time it starts one.
constexpr std::size_t kSpareCheckpoints = 2;

// The heap a string holds beside itself: nothing while it fits in the string object.
long long HeapBytes(const std::string& text) {
    return text.capacity() > std::string().capacity() ? static_cast<long long>(text.capacity()) + 1 : 0;
}

// Below it an array would waste most of a huge page.
constexpr std::size_t kHugePageArrayBytes = std::size_t{4} << 20;

// Calls counted(index, count) for each count of counts[0..size) that is not 0. Blocks that are all 0,
// most of a table, are passed over by a vectorised compare.
template <class Counted>
void ForEachCounted(const int64_t* counts, int size, Counted counted) {
    constexpr int kBlock = 64;
    static constexpr int64_t kZeros[kBlock] = {};
    for (int block = 0; block < size; block += kBlock) {
        const int64_t* run = counts + block;
        if (std::memcmp(run, kZeros, sizeof kZeros) == 0) continue;
        for (int i = 0; i < kBlock; ++i)
            if (run[i] != 0) counted(block + i, run[i]);
    }
}

}  // namespace

template <class T>
std::size_t clHistoryArray<T>::StorageBytes(std::size_t capacity) {
    const std::size_t bytes = capacity * sizeof(T);
    return bytes >= kHugePageArrayBytes ? HugePageBytes(bytes) : bytes;
}

template <class T>
clHistoryArray<T>::clHistoryArray(std::size_t capacity) : m_data(nullptr, FreeHugePages) {
    // Aggregates of these are implicit-lifetime types: malloc'd storage holds them without construction.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    const std::size_t bytes = capacity * sizeof(T);
    if (bytes >= kHugePageArrayBytes) {
        m_data.reset(static_cast<T*>(AllocateHugePages(bytes)));
        return;
    }
    m_data = decltype(m_data)(static_cast<T*>(std::malloc(bytes)), [](void* storage) { std::free(storage); });
    if (!m_data) throw std::bad_alloc();
}

struct clHistory::Checkpoint {
    // A long recording drops a checkpoint for each one it makes: on pages of their own, the dropped ones
    // go back to the system and leave no holes in the heap.
    static void* operator new(std::size_t bytes) { return AllocatePages(bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t) { return AllocatePages(bytes); }
    static void operator delete(void* storage, std::size_t bytes) { FreePages(storage, bytes); }
    static void operator delete(void* storage, std::size_t bytes, std::align_val_t) {
        FreePages(storage, bytes);
    }

    clMachineState m_state;
    std::array<uint8_t, clSimulator::kMemorySize> m_memory;
    // The execution counts that are not 0: a program runs at few of its addresses, and the whole table
    // would be most of a checkpoint.
    struct Executed {
        uint16_t m_address;
        int64_t m_count;
    };
    std::vector<Executed> m_executed;
    // The profile's counts that are not 0, by their index in clProfile::All(), when taken while
    // profiling; a history ends when profiling starts or stops, so without it the counts stand still.
    struct Profiled {
        uint32_t m_index;
        int64_t m_count;
    };
    std::vector<Profiled> m_profiled;
    bool m_profiling = false;
    // The trace entries shown, newest first, each with its registers.
    std::array<clTraceRecord, clSimulator::kTraceSize> m_trace;
    std::array<std::string, clSimulator::kTraceSize> m_traceText;
    // The call frames kept then, innermost first; the state says where they go in the ring.
    std::vector<clCallFrame> m_calls;
    // What it holds, counted when it is taken.
    long long m_bytes = 0;

    long long Bytes() const { return m_bytes; }

    void Take(const clSimulator& sim) {
        m_state = sim;
        std::copy_n(sim.m_pMemory, clSimulator::kMemorySize, m_memory.begin());
        m_executed.clear();
        ForEachCounted(sim.m_execCount, clSimulator::kMemorySize, [this](int index, int64_t count) {
            m_executed.push_back({static_cast<uint16_t>(index), count});
        });
        m_profiled.clear();
        m_profiling = sim.Profiling();
        if (m_profiling) {
            ForEachCounted(sim.m_profile.All(), clProfile::kTables * clProfile::kSize,
                           [this](int index, int64_t count) {
                               m_profiled.push_back({static_cast<uint32_t>(index), count});
                           });
        }
        for (int k = 0; k < clSimulator::kTraceSize; ++k) {
            const bool shown = k < sim.m_traceCount;
            m_trace[static_cast<std::size_t>(k)] = shown ? sim.TraceRecord(k) : clTraceRecord();
            m_traceText[static_cast<std::size_t>(k)] = shown ? sim.TraceRecordText(k) : std::string();
        }
        m_calls = sim.CallStack();
        m_bytes = static_cast<long long>(sizeof(Checkpoint) + m_executed.capacity() * sizeof(Executed) +
                                         m_profiled.capacity() * sizeof(Profiled) +
                                         m_calls.capacity() * sizeof(clCallFrame));
        for (const std::string& text : m_traceText) m_bytes += HeapBytes(text);
    }

    void Restore(clSimulator& sim) const {
        static_cast<clMachineState&>(sim) = m_state;
        std::copy(m_memory.begin(), m_memory.end(), sim.m_pMemory);
        std::fill_n(sim.m_execCount, clSimulator::kMemorySize, 0);
        for (const Executed& executed : m_executed) sim.m_execCount[executed.m_address] = executed.m_count;
        if (m_profiling) {
            sim.m_profile.Clear();
            int64_t* profile = sim.m_profile.All();
            for (const Profiled& profiled : m_profiled) profile[profiled.m_index] = profiled.m_count;
        }
        sim.ForgetTraceRegisters();
        for (int k = 0; k < m_state.m_traceCount; ++k)
            sim.PutTraceEntry(k, m_trace[static_cast<std::size_t>(k)],
                              m_traceText[static_cast<std::size_t>(k)]);
        for (std::size_t k = 0; k < m_calls.size(); ++k)
            sim.m_callFrames.m_slots[static_cast<uint8_t>(m_state.m_callTop - 1 - k)] = m_calls[k];
    }
};

clHistory::Segment::~Segment() = default;

clHistory::clHistory(long long budgetSteps, long long maxBytes)
    : m_budgetSteps(std::max(1LL, budgetSteps)),
      m_maxBytes(maxBytes),
      m_segmentSteps(std::clamp(m_budgetSteps / kSegmentsPerBudget, kMinSegmentSteps, kMaxSegmentSteps)) {}

clHistory::~clHistory() = default;

long long clHistory::Oldest() const {
    return m_segments.empty() ? m_pos : m_segments.front()->m_first;
}

long long clHistory::Bytes() const {
    // The undo records take their room whole the first time the machine goes back; it is kept for them
    // from the start, so going back never takes the history past its bound.
    const auto steps = static_cast<std::size_t>(m_segmentSteps);
    auto bytes =
        static_cast<long long>(clHistoryArray<clUndoStep>::StorageBytes(steps) +
                               clHistoryArray<clBusAccess>::StorageBytes(steps * clMemAccess::kLogCapacity));
    const auto events = [](const auto& list) {
        long long held = 0;
        for (const Event& event : list)
            held += static_cast<long long>(sizeof(Event)) + HeapBytes(event.m_text);
        return held;
    };
    for (const auto& spare : m_spare) bytes += spare->Bytes();
    for (const auto& segment : m_segments) {
        bytes += static_cast<long long>(sizeof(Segment) + sizeof(segment)) + segment->m_start->Bytes();
        bytes +=
            events(segment->m_events) +
            static_cast<long long>((segment->m_events.capacity() - segment->m_events.size()) * sizeof(Event));
    }
    return bytes + events(m_replay);
}

void clHistory::Clear() {
    for (auto& segment : m_segments)
        if (m_spare.size() < kSpareCheckpoints) m_spare.push_back(std::move(segment->m_start));
    m_segments.clear();
    m_replay.clear();
    ReplayChanged();
    ForgetUndo();
    m_pos = m_end = m_countUntil = 0;
}

const clHistory::Segment& clHistory::SegmentAt(long long position) const {
    // The last segment whose first position is at or before position.
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), position,
                               [](long long p, const auto& segment) { return p < segment->m_first; });
    return **(it - 1);
}

// ---- Recording -------------------------------------------------------------------------------------

void clHistory::Truncate() {
    m_countUntil = m_pos;
    if (m_pos == m_end) return;
    // The undo records may describe the dropped future; a step back replays them again.
    ForgetUndo();
    std::deque<Event> dropped;
    for (const auto& segment : m_segments)
        for (const Event& event : segment->m_events)
            if (event.m_position > m_pos && event.m_kind == EventKind::Input) dropped.push_back(event);
    m_replay.insert(m_replay.begin(), dropped.begin(), dropped.end());
    ReplayChanged();
    if (m_pos == Oldest()) {
        // Nothing before the present point is left: the next step starts afresh.
        m_segments.clear();
        m_end = m_pos;
        return;
    }
    while (m_segments.back()->m_first >= m_pos) m_segments.pop_back();
    auto& events = Current().m_events;
    events.erase(std::find_if(events.begin(), events.end(),
                              [this](const Event& event) { return event.m_position > m_pos; }),
                 events.end());
    m_end = m_pos;
}

void clHistory::StartSegment(clSimulator& sim) {
    DropOldest();
    auto segment = std::make_unique<Segment>();
    segment->m_first = m_pos;
    if (m_spare.empty()) {
        // Take writes every byte, so the arrays are left uninitialised.
        segment->m_start.reset(new Checkpoint);
    } else {
        segment->m_start = std::move(m_spare.back());
        m_spare.pop_back();
    }
    segment->m_start->Take(sim);
    m_segments.push_back(std::move(segment));
}

void clHistory::DropOldest() {
    auto over = [this] {
        return m_end - m_segments[1]->m_first >= m_budgetSteps ||
               Bytes() + m_segments.back()->m_start->Bytes() > m_maxBytes;
    };
    while (m_segments.size() > 1 && over()) {
        Segment& oldest = *m_segments.front();
        if (&oldest == m_undoSegment) ForgetUndo();
        if (m_spare.size() < kSpareCheckpoints) m_spare.push_back(std::move(oldest.m_start));
        m_segments.pop_front();
    }
}

void clHistory::PrepareStep(clSimulator& sim) {
    Truncate();
    if (m_segments.empty() || m_pos - Current().m_first >= m_segmentSteps) StartSegment(sim);
    m_countUntil = Current().m_first + m_segmentSteps;
}

void clHistory::ReplayInput(clSimulator& sim) {
    while (!m_replay.empty() && m_replay.front().m_position <= m_pos) {
        const Event event = m_replay.front();
        m_replay.pop_front();
        if (event.m_position < m_pos) continue;
        sim.m_input = event.m_input;
        sim.m_joystick = event.m_joystick;
        Current().m_events.push_back({m_pos, EventKind::Input, {}, event.m_input, event.m_joystick});
    }
    ReplayChanged();
}

void clHistory::RecordText(const char* text) {
    if (m_replaying || m_segments.empty()) return;
    Truncate();
    if (m_segments.empty()) return;
    Current().m_events.push_back({m_pos, EventKind::Text, text ? text : "", 0, 0});
}

void clHistory::RecordInput(const clSimulator& sim) {
    // A change made by hand replaces whatever a dropped future would have done.
    if (!m_segments.empty()) Truncate();
    m_replay.clear();
    ReplayChanged();
    if (m_segments.empty()) return;
    Current().m_events.push_back({m_pos, EventKind::Input, {}, sim.m_input, sim.m_joystick});
}

// ---- Going back ------------------------------------------------------------------------------------

void clHistory::Replay(clSimulator& sim, const Segment& segment, long long from, long long upTo) {
    if (!m_undoSteps) {
        const auto steps = static_cast<std::size_t>(m_segmentSteps);
        m_undoSteps = std::make_unique<clHistoryArray<clUndoStep>>(steps);
        m_undoAccesses = std::make_unique<clHistoryArray<clBusAccess>>(steps * clMemAccess::kLogCapacity);
    }
    clUndoSink undo{*m_undoSteps, *m_undoAccesses};
    if (from == segment.m_first) {
        segment.m_start->Restore(sim);
        m_accessEnd = 0;
    }
    undo.m_steps.resize(static_cast<std::size_t>(from - segment.m_first));
    undo.m_accesses.resize(m_accessEnd);
    m_replaying = true;
    // The machine at from has had the events there.
    auto event = std::partition_point(segment.m_events.begin(), segment.m_events.end(),
                                      [from](const Event& e) { return e.m_position <= from; });
    for (long long position = from;; ++position) {
        for (; event != segment.m_events.end() && event->m_position <= position; ++event) {
            if (event->m_kind == EventKind::Text) {
                sim.AppendTrace(event->m_text.c_str());
            } else {
                sim.m_input = event->m_input;
                sim.m_joystick = event->m_joystick;
            }
        }
        if (position == upTo) break;
        sim.ReplayStep(undo);
    }
    m_replaying = false;
    m_pos = upTo;
    m_accessEnd = undo.m_accesses.size();
    m_undoSegment = &segment;
    m_undoFirst = segment.m_first;
    m_undoEnd = upTo;
    m_traceKeptAbove = sim.m_traceTotal - clSimulator::kTraceSlots;
}

void clHistory::UndoOne(clSimulator& sim) {
    const clUndoStep& step = (*m_undoSteps)[static_cast<std::size_t>(m_pos - 1 - m_undoFirst)];
    m_accessEnd -= static_cast<std::size_t>(step.Accesses());
    sim.UndoStep(step, m_undoAccesses->data() + m_accessEnd);
    m_accessEnd -= static_cast<std::size_t>(step.FrameEntries());
    --m_pos;
}

bool clHistory::StepBack(clSimulator& sim, long long n) {
    if (n < 0 || n > Available()) return false;
    if (n == 0) return true;
    const long long target = m_pos - n;
    m_countUntil = target;
    if (UndoCovers() && target >= m_undoFirst) {
        while (m_pos > target) UndoOne(sim);
        RebuildTrace(sim);
    } else {
        const Segment& segment = SegmentAt(target);
        Replay(sim, segment, segment.m_first, target);
    }
    return true;
}

long long clHistory::RunBack(clSimulator& sim, const StopCheck& stop, long long maxSteps) {
    long long done = 0;
    clMemAccess log;
    while (m_pos > Oldest() && done < maxSteps) {
        if (!UndoCovers()) {
            const Segment& segment = SegmentAt(m_pos - 1);
            Replay(sim, segment, segment.m_first, m_pos);
        }
        const clUndoStep& step = (*m_undoSteps)[static_cast<std::size_t>(m_pos - 1 - m_undoFirst)];
        log.m_count = step.Accesses();
        std::copy_n(m_undoAccesses->data() + m_accessEnd - log.m_count, log.m_count, log.m_log);
        UndoOne(sim);
        ++done;
        if (stop && stop(sim, log)) break;
    }
    m_countUntil = m_pos;
    if (done > 0) RebuildTrace(sim);
    return done;
}

void clHistory::RebuildTrace(clSimulator& sim) {
    sim.ForgetTraceRegisters();
    // The entries shown are still those the replay made.
    if (sim.m_traceTotal - sim.m_traceCount >= m_traceKeptAbove) return;
    // Else the steps that made the whole ring are undone and made again; the ring's oldest entries come
    // from the checkpoint when those steps reach back to it.
    const long long upTo = m_pos;
    const long long madeAbove = sim.m_traceTotal - clSimulator::kTraceSlots;
    while (m_pos > m_undoFirst && sim.m_traceTotal > madeAbove) UndoOne(sim);
    Replay(sim, *m_undoSegment, m_pos, upTo);
}
