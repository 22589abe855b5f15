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

// Segments are long enough that their checkpoints cost little per step, short enough that undoing the
// rest of one after restoring a checkpoint stays well within a frame.
constexpr long long kMaxSegmentSteps = 1 << 20;
constexpr long long kMinSegmentSteps = 1 << 10;
constexpr int kSegmentsPerBudget = 8;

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
    std::array<int64_t, clSimulator::kMemorySize> m_execCount;
    int64_t m_instructionCount, m_cycleCount;
    uint16_t m_counter, m_timer, m_input, m_joystick;
    std::array<clTraceRecord, clSimulator::kTraceSize> m_trace;
    std::array<std::string, clSimulator::kTraceSize> m_traceText;
    int32_t m_traceHead, m_traceCount;
    long long m_traceTotal;

    explicit Checkpoint(const clSimulator& sim)
        : m_registers(sim.m_registers),
          m_instructionCount(sim.m_instructionCount),
          m_cycleCount(sim.m_cycleCount),
          m_counter(sim.m_counter),
          m_timer(sim.m_timer),
          m_input(sim.m_input),
          m_joystick(sim.m_joystick),
          m_traceHead(sim.m_traceHead),
          m_traceCount(sim.m_traceCount),
          m_traceTotal(sim.m_traceTotal) {
        std::copy_n(sim.m_pMemory, clSimulator::kMemorySize, m_memory.begin());
        std::copy_n(sim.m_execCount, clSimulator::kMemorySize, m_execCount.begin());
        std::copy_n(sim.m_trace, clSimulator::kTraceSize, m_trace.begin());
        std::copy_n(sim.m_traceText, clSimulator::kTraceSize, m_traceText.begin());
    }

    // Everything but the trace ring, which RebuildTrace makes.
    void Restore(clSimulator& sim) const {
        sim.m_registers = m_registers;
        std::copy(m_memory.begin(), m_memory.end(), sim.m_pMemory);
        std::copy(m_execCount.begin(), m_execCount.end(), sim.m_execCount);
        sim.m_instructionCount = m_instructionCount;
        sim.m_cycleCount = m_cycleCount;
        sim.m_counter = m_counter;
        sim.m_timer = m_timer;
        sim.m_input = m_input;
        sim.m_joystick = m_joystick;
        sim.m_traceTotal = m_traceTotal;
    }
};

clHistory::Segment::Segment(std::size_t steps)
    : m_steps(steps), m_accesses(steps * clMemAccess::kLogCapacity) {}

clHistory::Segment::~Segment() = default;

clHistory::clHistory(long long budgetSteps)
    : m_budgetSteps(std::max(1LL, budgetSteps)),
      m_segmentSteps(std::clamp(m_budgetSteps / kSegmentsPerBudget, kMinSegmentSteps, kMaxSegmentSteps)) {}

clHistory::~clHistory() = default;

long long clHistory::Oldest() const {
    return m_segments.empty() ? m_pos : m_segments.front()->m_first;
}

long long clHistory::Bytes() const {
    long long bytes = 0;
    for (const auto& segment : m_segments) {
        bytes += sizeof(Segment) + sizeof(Checkpoint);
        bytes += static_cast<long long>(segment->m_steps.size() * sizeof(Step) +
                                        segment->m_accesses.size() * sizeof(clHistoryAccess) +
                                        segment->m_events.size() * sizeof(Event));
    }
    return bytes;
}

void clHistory::Clear() {
    m_segments.clear();
    m_replay.clear();
    m_pos = m_end = 0;
    m_accessEnd = 0;
}

const clHistory::Segment& clHistory::SegmentAt(long long position) const {
    // The last segment whose first position is at or before position.
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), position,
                               [](long long p, const auto& segment) { return p < segment->m_first; });
    return **(it - 1);
}

// ---- Recording -------------------------------------------------------------------------------------

void clHistory::Truncate() {
    if (m_pos == m_end) return;
    std::deque<Event> dropped;
    for (const auto& segment : m_segments)
        for (const Event& event : segment->m_events)
            if (event.m_position > m_pos && event.m_kind == EventKind::Input) dropped.push_back(event);
    m_replay.insert(m_replay.begin(), dropped.begin(), dropped.end());
    if (m_pos == Oldest()) {
        // Nothing before the present point is left: the next step starts afresh.
        m_segments.clear();
        m_end = m_pos;
        m_accessEnd = 0;
        return;
    }
    while (m_segments.back()->m_first >= m_pos) m_segments.pop_back();
    Segment& segment = Current();
    segment.m_steps.resize(static_cast<std::size_t>(m_pos - segment.m_first));
    segment.m_accesses.resize(m_accessEnd);
    auto& events = segment.m_events;
    events.erase(std::find_if(events.begin(), events.end(),
                              [this](const Event& event) { return event.m_position > m_pos; }),
                 events.end());
    m_end = m_pos;
}

void clHistory::StartSegment(clSimulator& sim) {
    auto segment = std::make_unique<Segment>(static_cast<std::size_t>(m_segmentSteps));
    segment->m_first = m_pos;
    segment->m_start = std::make_unique<Checkpoint>(sim);
    m_segments.push_back(std::move(segment));
    m_accessEnd = 0;
    DropOldest();
}

void clHistory::DropOldest() {
    while (m_segments.size() > 1 && (m_end - m_segments[1]->m_first >= m_budgetSteps || Bytes() > kMaxBytes))
        m_segments.pop_front();
}

void clHistory::PrepareStep(clSimulator& sim) {
    Truncate();
    while (!m_replay.empty() && m_replay.front().m_position <= m_pos) {
        const Event event = m_replay.front();
        m_replay.pop_front();
        if (event.m_position < m_pos) continue;
        const uint16_t oldInput = sim.m_input, oldJoystick = sim.m_joystick;
        sim.m_input = event.m_input;
        sim.m_joystick = event.m_joystick;
        if (!m_segments.empty())
            m_segments.back()->m_events.push_back(
                {m_pos, EventKind::Input, {}, event.m_input, event.m_joystick, oldInput, oldJoystick});
    }
    if (m_segments.empty() || static_cast<long long>(Current().m_steps.size()) >= m_segmentSteps)
        StartSegment(sim);
}

clHistory::Step& clHistory::BeginStep(clSimulator& sim) {
    PrepareStep(sim);
    Step& step = Current().m_steps.emplace_back();
    for (int i = 0; i < 7; ++i) step.m_regs[i] = sim.m_registers[kRegisterOrder[i]];
    step.m_image[0] = GetWord(sim.m_pMemory, clSimulator::kInputAddress);
    step.m_image[1] = GetWord(sim.m_pMemory, clSimulator::kCounterAddress);
    step.m_image[2] = GetWord(sim.m_pMemory, clSimulator::kTimerAddress);
    return step;
}

void clHistory::EndStep(Step& step, int cycles, const clMemAccess& bus) {
    step.m_cycles = static_cast<uint16_t>(cycles);
    step.m_nAccesses = static_cast<uint8_t>(bus.m_count);
    auto& accesses = Current().m_accesses;
    for (int i = 0; i < bus.m_count; ++i) {
        const bool write = bus.m_logKind[i][0] == 'W';
        accesses.push_back(
            {bus.m_logAddress[i], bus.m_logValue[i], bus.m_logOld[i], write, bus.m_logSize[i] == 'W'});
    }
    m_accessEnd = accesses.size();
    m_end = ++m_pos;
}

void clHistory::RecordUnlisted(clSimulator& sim) {
    Step& step = BeginStep(sim);
    step.m_cycles = 0;
    step.m_nAccesses = kUnlisted;
    m_end = ++m_pos;
}

void clHistory::RecordText(const char* text) {
    if (m_segments.empty()) return;
    Truncate();
    if (m_segments.empty()) return;
    Current().m_events.push_back({m_pos, EventKind::Text, text ? text : "", 0, 0, 0, 0});
}

void clHistory::RecordInput(const clSimulator& sim, uint16_t oldInput, uint16_t oldJoystick) {
    // A change made by hand replaces whatever a dropped future would have done.
    m_replay.clear();
    if (m_segments.empty()) return;
    Truncate();
    m_replay.clear();
    if (m_segments.empty()) return;
    Current().m_events.push_back(
        {m_pos, EventKind::Input, {}, sim.m_input, sim.m_joystick, oldInput, oldJoystick});
}

// ---- Going back ------------------------------------------------------------------------------------

void clHistory::UndoOne(clSimulator& sim, const Segment& segment) {
    // The events made after the step, newest first.
    const auto& events = segment.m_events;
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

    const Step& step = segment.m_steps[static_cast<std::size_t>(m_pos - 1 - segment.m_first)];
    const uint16_t pc = step.m_regs[5];
    --sim.m_execCount[pc];
    if (step.m_nAccesses != kUnlisted) {
        const clHistoryAccess* accesses = segment.m_accesses.data() + m_accessEnd - step.m_nAccesses;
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
    // Crossing into the segment before: all of its accesses come before this point.
    if (m_pos == segment.m_first && m_pos > Oldest()) m_accessEnd = SegmentAt(m_pos - 1).m_accesses.size();
}

void clHistory::RestoreCheckpoint(clSimulator& sim, const Segment& segment) {
    segment.m_start->Restore(sim);
    m_pos = segment.m_first;
    m_accessEnd = m_pos > Oldest() ? SegmentAt(m_pos - 1).m_accesses.size() : 0;
}

bool clHistory::StepBack(clSimulator& sim, long long n) {
    if (n < 0 || n > Available()) return false;
    if (n == 0) return true;
    const long long target = m_pos - n;
    // The first checkpoint after the target, if it comes before the present point, saves undoing the
    // steps between them.
    auto after = std::upper_bound(m_segments.begin(), m_segments.end(), target,
                                  [](long long p, const auto& segment) { return p < segment->m_first; });
    if (after != m_segments.end() && (*after)->m_first < m_pos) RestoreCheckpoint(sim, **after);
    while (m_pos > target) UndoOne(sim, SegmentAt(m_pos - 1));
    RebuildTrace(sim);
    return true;
}

long long clHistory::RunBack(clSimulator& sim, const StopCheck& stop) {
    long long done = 0;
    clMemAccess log;
    while (m_pos > Oldest()) {
        const Segment& segment = SegmentAt(m_pos - 1);
        const Step& step = segment.m_steps[static_cast<std::size_t>(m_pos - 1 - segment.m_first)];
        log.m_count = step.m_nAccesses == kUnlisted ? 0 : step.m_nAccesses;
        const clHistoryAccess* accesses = segment.m_accesses.data() + m_accessEnd - log.m_count;
        for (int i = 0; i < log.m_count; ++i) {
            log.m_logKind[i] = accesses[i].m_write ? "Wr" : "Rd";
            log.m_logAddress[i] = accesses[i].m_address;
            log.m_logSize[i] = accesses[i].m_word ? 'W' : 'B';
            log.m_logValue[i] = accesses[i].m_value;
        }
        UndoOne(sim, segment);
        ++done;
        if (stop && stop(sim, log)) break;
    }
    if (done > 0) RebuildTrace(sim);
    return done;
}

void clHistory::RebuildTrace(clSimulator& sim) const {
    if (m_segments.empty()) return;
    constexpr int kSize = clSimulator::kTraceSize;
    // The newest entries, newest first, made from the records back to the segment's checkpoint.
    std::vector<clTraceRecord> records;
    std::vector<std::string> texts;
    records.reserve(kSize);
    texts.reserve(kSize);
    auto add = [&](const clTraceRecord& record, std::string text) {
        records.push_back(record);
        texts.push_back(std::move(text));
    };

    const Segment* segment = &SegmentAt(m_pos > Oldest() ? m_pos - 1 : m_pos);
    long long position = m_pos;
    std::size_t accessEnd = m_accessEnd;
    int64_t instruction = sim.m_instructionCount;
    while (static_cast<int>(records.size()) < kSize && position > segment->m_first) {
        const auto& events = segment->m_events;
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->m_position == position && it->m_kind == EventKind::Text) add({}, it->m_text);
        }
        const Step& step = segment->m_steps[static_cast<std::size_t>(position - 1 - segment->m_first)];
        --position;
        if (step.m_nAccesses == kUnlisted) continue;
        const clHistoryAccess* accesses = segment->m_accesses.data() + accessEnd - step.m_nAccesses;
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
