// Stops with a history, on any memory image: the machine steps forwards, then runs back stop by stop to
// the start of its history. Every point a run back reaches equals the state first reached there going
// forwards, the ends of its trace ring included, and with breakpoints alone a run back, whole or in
// slices, stops exactly where the stop rule says: at the first point (after the step it always undoes)
// whose PC has a breakpoint, or at the start of the history.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"

namespace {

constexpr int kSteps = 256;
// LD.W R0, #0xD0D0
constexpr uint8_t kFiller = 0xD0;
// Bytes of the input before the image: the set-up, then the stops' choices.
constexpr size_t kHeader = 9;
// Entries compared at each end of the trace ring going back: a ring made wrongly is wrong first in its
// oldest entries, whose slots the undone steps wrote again, and formatting all 200 at every point would
// take most of the harness's time.
constexpr int kTraceEnds = 16;

// What a point of the history must be, reduced to a number: registers, counts, peripheral words, where
// the trace ring stands and every byte of memory.
uint64_t Digest(const clSimulator& sim) {
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    for (int i = 0; i < 8; ++i) mix(sim.Registers()[i]);
    mix(static_cast<uint64_t>(sim.InstructionCount()));
    mix(static_cast<uint64_t>(sim.CycleCount()));
    mix(sim.Counter());
    mix(sim.Timer());
    mix(sim.Input());
    mix(static_cast<uint64_t>(sim.TraceTotal()));
    mix(static_cast<uint64_t>(sim.TraceCount()));
    for (int a = 0; a < clSimulator::kMemorySize; a += 8) {
        uint64_t word;
        std::memcpy(&word, sim.Memory() + a, sizeof word);
        mix(word);
    }
    return hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    static clSimulator sim;
    clFuzzHost host;
    const uint8_t setup = data[0];
    std::memset(clSimulatorTestHook::Memory(sim), kFiller, clSimulator::kMemorySize);
    std::memcpy(clSimulatorTestHook::Memory(sim), data + kHeader,
                std::min<size_t>(size - kHeader, clSimulator::kMemorySize));
    std::memset(clSimulatorTestHook::Breakpoints(sim), 0, clSimulator::kMemorySize);
    sim.EditStops([](clStops& stops) { stops = clStops(); });
    clSimulatorTestHook::State(sim).m_registers[REG_VBASE] = (setup & 1) ? 0xFFF0 : 0x0000;
    sim.SetBreakOnAccess(false, false);
    sim.SetBreakOnAccess(true, false);
    // Small budgets make small segments, so going back crosses checkpoints and replays.
    sim.SetRecording(true, (setup & 2) ? 100 : clHistory::kDefaultSteps);
    sim.Reset(host);

    // Forwards, one step at a time: the point after each step, by position in the history, and the text
    // of every trace entry made, by its m_traceTotal from the reset's on.
    const long long start = sim.History()->Position();
    std::vector<uint64_t> digests{Digest(sim)};
    std::vector<uint16_t> pcs{sim.Registers()[REG_PC]};
    const long long firstEntry = sim.TraceTotal();
    std::vector<std::string> entries{sim.TraceEntry(0)};
    for (int i = 0; i < kSteps; ++i) {
        bool violation = false;
        sim.Step(host, violation);
        digests.push_back(Digest(sim));
        for (long long t = firstEntry + static_cast<long long>(entries.size()); t <= sim.TraceTotal(); ++t)
            entries.push_back(sim.TraceEntry(static_cast<int>(sim.TraceTotal() - t)));
        pcs.push_back(sim.Registers()[REG_PC]);
        if (sim.ListingIndex()[sim.Registers()[REG_PC]] < 0) break;
    }

    // Breakpoints on PCs the steps reached, chosen by the input; with setup bit 2, also a watchpoint
    // and a conditional breakpoint, whose stops are checked only for the state they leave.
    for (size_t i = 1; i < 5; ++i) sim.EnableBreakpoint(pcs[data[i] % pcs.size()], true);
    const bool armed = (setup & 4) != 0;
    if (armed) {
        const uint16_t first = static_cast<uint16_t>(0xA000 | data[5]);
        const clWatchpoint watchpoint{first, static_cast<uint16_t>(std::min(0xA0FF, first + data[6] % 16)),
                                      static_cast<clWatchKind>(1 + data[7] % 3)};
        sim.EditStops([&](clStops& stops) { stops.AddWatchpoint(watchpoint); });
        clConditionalBreakpoint condition;
        condition.m_address = pcs[data[8] % pcs.size()];
        char text[32];
        std::snprintf(text, sizeof text, "R0 < 0x%02X%02X", data[5], data[6]);
        FUZZ_CHECK(ParseCondition(text, condition.m_condition).empty(), text);
        condition.m_hitCount = data[7] % 3;
        sim.EditStops([&](clStops& stops) { stops.AddCondition(condition); });
    }

    // Backwards to the start, one run back at a time.
    const long long oldest = sim.History()->Position() - sim.StepsBack();
    long long position = sim.History()->Position();
    // With setup bit 3 the run backs go in slices of 1 to 8 steps, as the desktop program drives them.
    const bool sliced = (setup & 8) != 0;
    const long long sliceSteps = 1 + data[8] % 8;
    while (sim.StepsBack() > 0) {
        long long done = 0;
        if (sliced) {
            sim.BeginRunBack();
            while (sim.Running()) done += sim.RunBackSlice(host, sliceSteps);
            sim.EndRunBack(host);
        } else {
            done = sim.RunBack(host);
        }
        FUZZ_CHECK(done > 0, "a run back with history left undid nothing");
        const long long reached = sim.History()->Position();
        FUZZ_CHECK(reached == position - done, "the position does not match the steps undone");
        const size_t index = static_cast<size_t>(reached - start);
        FUZZ_CHECK(Digest(sim) == digests[index],
                   "a point going back differs from the same point going forwards");
        for (int k = 0; k < sim.TraceCount(); ++k) {
            if (k == kTraceEnds) k = std::max(k, sim.TraceCount() - kTraceEnds);
            FUZZ_CHECK(sim.TraceEntry(k) == entries[static_cast<size_t>(sim.TraceTotal() - k - firstEntry)],
                       "trace entry " + std::to_string(k) + " differs from the one going forwards");
        }
        if (!armed) {
            FUZZ_CHECK(reached == oldest || sim.Breakpoints()[pcs[index]] != 0,
                       "stopped without a breakpoint");
            for (long long p = reached + 1; p < position; ++p)
                FUZZ_CHECK(sim.Breakpoints()[pcs[static_cast<size_t>(p - start)]] == 0,
                           "ran back past a breakpoint");
        }
        position = reached;
    }
    FUZZ_CHECK(position == oldest, "the run back did not reach the start of the history");
    return 0;
}
