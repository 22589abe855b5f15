// Recording steps, undoing them, checkpoints, the budget and the rebuilt trace ring.
#include "cl_history.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "cl_huge_pages.h"
#include "cl_simulator.h"

namespace {

// Segments are long enough that copying a checkpoint costs a run little per step, short enough that
// replaying one to go back into it stays well within a frame.
constexpr long long kMaxSegmentSteps = 1 << 18;
constexpr long long kMinSegmentSteps = 1 << 12;
constexpr int kSegmentsPerBudget = 8;
// Enough for a recording that drops a segment each time it starts one.
constexpr std::size_t kSpareCheckpoints = 2;

uint16_t GetWord(const uint8_t* memory, int address) {
    return static_cast<uint16_t>(memory[address] | memory[address + 1] << 8);
}

void PutWord(uint8_t* memory, int address, uint16_t value) {
    memory[address] = static_cast<uint8_t>(value);
    memory[address + 1] = static_cast<uint8_t>(value >> 8);
}

constexpr int kRegisterOrder[7] = {REG_R0, REG_R1, REG_R2, REG_R3, REG_SP, REG_PC, REG_PS};

// Below it an array would waste most of a huge page.
constexpr std::size_t kHugePageArrayBytes = std::size_t{4} << 20;

}  // namespace

template <class T>
clHistoryArray<T>::clHistoryArray(std::size_t capacity) : m_data(nullptr, FreeHugePages) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);
    const std::size_t bytes = capacity * sizeof(T);
    if (bytes >= kHugePageArrayBytes) {
        m_data.reset(static_cast<T*>(AllocateHugePages(bytes)));
        return;
    }
    m_data = decltype(m_data)(static_cast<T*>(std::malloc(bytes)), [](void* storage) { std::free(storage); });
    if (!m_data) throw std::bad_alloc();
}

struct clHistory::Checkpoint {
    clRegisterFile m_registers;
    std::array<uint8_t, clSimulator::kMemorySize> m_memory;
    // The execution counts that are not 0: a program runs at few of its addresses, and the whole table
    // would be most of a checkpoint.
    struct Executed {
        uint16_t m_address;
        int64_t m_count;
    };
    std::vector<Executed> m_executed;
    int64_t m_instructionCount, m_cycleCount;
    uint16_t m_counter, m_timer, m_input, m_joystick;
    std::array<clTraceRecord, clSimulator::kTraceSize> m_trace;
    std::array<std::string, clSimulator::kTraceSize> m_traceText;
    int32_t m_traceHead, m_traceCount;
    long long m_traceTotal;

    long long Bytes() const {
        return static_cast<long long>(sizeof(Checkpoint) + m_executed.capacity() * sizeof(Executed));
    }

    void Take(const clSimulator& sim) {
        m_registers = sim.m_registers;
        m_instructionCount = sim.m_instructionCount;
        m_cycleCount = sim.m_cycleCount;
        m_counter = sim.m_counter;
        m_timer = sim.m_timer;
        m_input = sim.m_input;
        m_joystick = sim.m_joystick;
        m_traceHead = sim.m_traceHead;
        m_traceCount = sim.m_traceCount;
        m_traceTotal = sim.m_traceTotal;
        std::copy_n(sim.m_pMemory, clSimulator::kMemorySize, m_memory.begin());
        m_executed.clear();
        // Blocks of counts that are all 0, most of the table, are passed over by a vectorised compare.
        constexpr int kBlock = 64;
        static constexpr int64_t kZeros[kBlock] = {};
        for (int block = 0; block < clSimulator::kMemorySize; block += kBlock) {
            const int64_t* counts = sim.m_execCount + block;
            if (std::memcmp(counts, kZeros, sizeof kZeros) == 0) continue;
            for (int i = 0; i < kBlock; ++i)
                if (counts[i] != 0) m_executed.push_back({static_cast<uint16_t>(block + i), counts[i]});
        }
        std::copy_n(sim.m_trace, clSimulator::kTraceSize, m_trace.begin());
        std::copy_n(sim.m_traceText, clSimulator::kTraceSize, m_traceText.begin());
    }

    void Restore(clSimulator& sim) const {
        sim.m_registers = m_registers;
        std::copy(m_memory.begin(), m_memory.end(), sim.m_pMemory);
        std::fill_n(sim.m_execCount, clSimulator::kMemorySize, 0);
        for (const Executed& executed : m_executed) sim.m_execCount[executed.m_address] = executed.m_count;
        sim.m_instructionCount = m_instructionCount;
        sim.m_cycleCount = m_cycleCount;
        sim.m_counter = m_counter;
        sim.m_timer = m_timer;
        sim.m_input = m_input;
        sim.m_joystick = m_joystick;
        sim.m_traceHead = m_traceHead;
        sim.m_traceCount = m_traceCount;
        sim.m_traceTotal = m_traceTotal;
        std::copy(m_trace.begin(), m_trace.end(), sim.m_trace);
        std::copy(m_traceText.begin(), m_traceText.end(), sim.m_traceText);
    }
};

clHistory::Segment::~Segment() = default;

clHistory::clHistory(long long budgetSteps)
    : m_budgetSteps(std::max(1LL, budgetSteps)),
      m_segmentSteps(std::clamp(m_budgetSteps / kSegmentsPerBudget, kMinSegmentSteps, kMaxSegmentSteps)) {}

clHistory::~clHistory() = default;

long long clHistory::Oldest() const {
    return m_segments.empty() ? m_pos : m_segments.front()->m_first;
}

long long clHistory::Bytes() const {
    long long bytes = static_cast<long long>(m_undoBytes);
    for (const auto& spare : m_spare) bytes += spare->Bytes();
    for (const auto& segment : m_segments) {
        bytes += sizeof(Segment) + segment->m_start->Bytes();
        bytes += static_cast<long long>(segment->m_events.size() * sizeof(Event));
    }
    return bytes;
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
        segment->m_start = std::make_unique_for_overwrite<Checkpoint>();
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
               Bytes() + m_segments.back()->m_start->Bytes() > kMaxBytes;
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
        const uint16_t oldInput = sim.m_input, oldJoystick = sim.m_joystick;
        sim.m_input = event.m_input;
        sim.m_joystick = event.m_joystick;
        Current().m_events.push_back(
            {m_pos, EventKind::Input, {}, event.m_input, event.m_joystick, oldInput, oldJoystick});
    }
    ReplayChanged();
}

void clHistory::RecordText(const char* text) {
    if (m_replaying || m_segments.empty()) return;
    Truncate();
    if (m_segments.empty()) return;
    Current().m_events.push_back({m_pos, EventKind::Text, text ? text : "", 0, 0, 0, 0});
}

void clHistory::RecordInput(const clSimulator& sim, uint16_t oldInput, uint16_t oldJoystick) {
    // A change made by hand replaces whatever a dropped future would have done.
    if (!m_segments.empty()) Truncate();
    m_replay.clear();
    ReplayChanged();
    if (m_segments.empty()) return;
    Current().m_events.push_back(
        {m_pos, EventKind::Input, {}, sim.m_input, sim.m_joystick, oldInput, oldJoystick});
}

// ---- Going back ------------------------------------------------------------------------------------

void clHistory::Replay(clSimulator& sim, const Segment& segment, long long upTo) {
    if (!m_undoSteps) {
        const auto steps = static_cast<std::size_t>(m_segmentSteps);
        m_undoSteps = std::make_unique<clHistoryArray<Step>>(steps);
        m_undoAccesses = std::make_unique<clHistoryArray<clHistoryAccess>>(steps * clMemAccess::kLogCapacity);
    }
    auto& undo = *m_undoSteps;
    auto& accesses = *m_undoAccesses;
    undo.resize(0);
    accesses.resize(0);
    segment.m_start->Restore(sim);
    m_replaying = true;
    auto event = segment.m_events.begin();
    for (long long position = segment.m_first;; ++position) {
        for (; event != segment.m_events.end() && event->m_position <= position; ++event) {
            if (event->m_kind == EventKind::Text) {
                sim.AppendTrace(event->m_text.c_str());
            } else {
                sim.m_input = event->m_input;
                sim.m_joystick = event->m_joystick;
            }
        }
        if (position == upTo) break;
        Step& step = undo.emplace_back();
        for (int i = 0; i < 7; ++i) step.m_regs[i] = sim.m_registers[kRegisterOrder[i]];
        step.m_image[0] = GetWord(sim.m_pMemory, clSimulator::kInputAddress);
        step.m_image[1] = GetWord(sim.m_pMemory, clSimulator::kCounterAddress);
        step.m_image[2] = GetWord(sim.m_pMemory, clSimulator::kTimerAddress);
        const int64_t cycles = sim.m_cycleCount;
        if (!sim.ReplayStep()) {
            step.m_cycles = 0;
            step.m_nAccesses = kUnlisted;
            continue;
        }
        step.m_cycles =
            static_cast<uint16_t>(static_cast<uint64_t>(sim.m_cycleCount) - static_cast<uint64_t>(cycles));
        const clMemAccess& bus = sim.m_bus;
        step.m_nAccesses = static_cast<uint8_t>(bus.m_count);
        for (int i = 0; i < bus.m_count; ++i) {
            const bool write = bus.m_logKind[i][0] == 'W';
            accesses.push_back(
                {bus.m_logAddress[i], bus.m_logValue[i], bus.m_logOld[i], write, bus.m_logSize[i] == 'W'});
        }
    }
    m_replaying = false;
    m_pos = upTo;
    m_accessEnd = accesses.size();
    m_undoSegment = &segment;
    m_undoFirst = segment.m_first;
    m_undoEnd = upTo;
    m_undoBytes =
        std::max(m_undoBytes, undo.size() * sizeof(Step) + accesses.size() * sizeof(clHistoryAccess));
}

void clHistory::UndoOne(clSimulator& sim) {
    // The events made after the step, newest first.
    const auto& events = m_undoSegment->m_events;
    auto it = std::upper_bound(events.begin(), events.end(), m_pos,
                               [](long long p, const Event& event) { return p < event.m_position; });
    while (it != events.begin() && (it - 1)->m_position == m_pos) {
        --it;
        if (it->m_kind == EventKind::Text) {
            --sim.m_traceTotal;
        } else {
            sim.m_input = it->m_oldInput;
            sim.m_joystick = it->m_oldJoystick;
        }
    }

    const Step& step = (*m_undoSteps)[static_cast<std::size_t>(m_pos - 1 - m_undoFirst)];
    const uint16_t pc = step.m_regs[5];
    --sim.m_execCount[pc];
    if (step.m_nAccesses != kUnlisted) {
        const clHistoryAccess* accesses = m_undoAccesses->data() + m_accessEnd - step.m_nAccesses;
        int entries = 1;
        for (int i = step.m_nAccesses - 1; i >= 0; --i) {
            if (accesses[i].m_write) sim.m_pMemory[accesses[i].m_address] = accesses[i].m_old;
            entries += clSimulator::IsInvalidAddress(accesses[i].m_address);
        }
        PutWord(sim.m_pMemory, clSimulator::kInputAddress, step.m_image[0]);
        PutWord(sim.m_pMemory, clSimulator::kCounterAddress, step.m_image[1]);
        PutWord(sim.m_pMemory, clSimulator::kTimerAddress, step.m_image[2]);
        for (int i = 0; i < 7; ++i) sim.m_registers[kRegisterOrder[i]] = step.m_regs[i];
        --sim.m_instructionCount;
        sim.m_cycleCount -= step.m_cycles;
        sim.m_counter = static_cast<uint16_t>(sim.m_counter - step.m_cycles);
        sim.m_timer = static_cast<uint16_t>(sim.m_timer + step.m_cycles);
        sim.m_traceTotal -= entries;
        m_accessEnd -= step.m_nAccesses;
    }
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
        Replay(sim, SegmentAt(target), target);
    }
    return true;
}

long long clHistory::RunBack(clSimulator& sim, const StopCheck& stop, long long maxSteps) {
    long long done = 0;
    clMemAccess log;
    while (m_pos > Oldest() && done < maxSteps) {
        if (!UndoCovers()) Replay(sim, SegmentAt(m_pos - 1), m_pos);
        const Step& step = (*m_undoSteps)[static_cast<std::size_t>(m_pos - 1 - m_undoFirst)];
        log.m_count = step.m_nAccesses == kUnlisted ? 0 : step.m_nAccesses;
        const clHistoryAccess* accesses = m_undoAccesses->data() + m_accessEnd - log.m_count;
        for (int i = 0; i < log.m_count; ++i) {
            log.m_logKind[i] = accesses[i].m_write ? "Wr" : "Rd";
            log.m_logAddress[i] = accesses[i].m_address;
            log.m_logSize[i] = accesses[i].m_word ? 'W' : 'B';
            log.m_logValue[i] = accesses[i].m_value;
        }
        UndoOne(sim);
        ++done;
        if (stop && stop(sim, log)) break;
    }
    m_countUntil = m_pos;
    if (done > 0) RebuildTrace(sim);
    return done;
}

void clHistory::RebuildTrace(clSimulator& sim) const {
    constexpr int kSize = clSimulator::kTraceSize;
    // The newest entries, newest first, made from the undo records back to the segment's checkpoint.
    std::vector<clTraceRecord> records;
    std::vector<std::string> texts;
    records.reserve(kSize);
    texts.reserve(kSize);
    auto add = [&](const clTraceRecord& record, std::string text) {
        records.push_back(record);
        texts.push_back(std::move(text));
    };

    const Segment* segment = m_undoSegment;
    long long position = m_pos;
    std::size_t accessEnd = m_accessEnd;
    int64_t instruction = sim.m_instructionCount;
    while (static_cast<int>(records.size()) < kSize && position > segment->m_first) {
        const auto& events = segment->m_events;
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->m_position == position && it->m_kind == EventKind::Text) add({}, it->m_text);
        }
        const Step& step = (*m_undoSteps)[static_cast<std::size_t>(position - 1 - segment->m_first)];
        --position;
        if (step.m_nAccesses == kUnlisted) continue;
        const clHistoryAccess* accesses = m_undoAccesses->data() + accessEnd - step.m_nAccesses;
        accessEnd -= step.m_nAccesses;
        for (int i = step.m_nAccesses - 1; i >= 0; --i) {
            if (!clSimulator::IsInvalidAddress(accesses[i].m_address)) continue;
            clTraceRecord violation;
            violation.m_kind = clTraceKind::Violation;
            violation.m_writes = accesses[i].m_write;
            violation.m_access[0] = {accesses[i].m_address, 0};
            add(violation, {});
        }
        clTraceRecord record;
        record.m_kind = clTraceKind::Instruction;
        record.m_instruction = --instruction;
        record.m_line = sim.m_pListingIndex[step.m_regs[5]];
        for (int i = 0; i < 4; ++i) record.m_regs[i] = step.m_regs[i];
        record.m_regs[4] = step.m_regs[4];
        record.m_regs[5] = step.m_regs[6];
        record.m_nAccesses = step.m_nAccesses;
        for (int i = 0; i < step.m_nAccesses; ++i) {
            record.m_access[i] = {accesses[i].m_address, accesses[i].m_value};
            if (accesses[i].m_write) record.m_writes = static_cast<uint16_t>(record.m_writes | 1u << i);
        }
        add(record, {});
    }

    // Older entries come from the checkpoint's ring; it also fixes where the ring's head stands.
    int32_t count = static_cast<int32_t>(std::min<std::size_t>(records.size(), kSize));
    const Checkpoint& start = *segment->m_start;
    for (int k = 0; count < kSize && k < start.m_traceCount; ++k, ++count) {
        const int index = (start.m_traceHead + k) % kSize;
        add(start.m_trace[index], start.m_traceText[index]);
    }
    const long long moved = (sim.m_traceTotal - start.m_traceTotal) % kSize;
    sim.m_traceHead = static_cast<int32_t>(((start.m_traceHead - moved) % kSize + kSize) % kSize);
    sim.m_traceCount = count;
    for (int k = 0; k < count; ++k) {
        const int index = (sim.m_traceHead + k) % kSize;
        sim.m_trace[index] = records[static_cast<std::size_t>(k)];
        sim.m_traceText[index] = std::move(texts[static_cast<std::size_t>(k)]);
    }
}
