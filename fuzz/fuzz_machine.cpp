// The machine on any memory image: reset (which decodes all of external RAM), single steps, then a
// bounded run; no crash and no undefined behaviour whatever the bytes, the vector base and the
// break-on-access switches. With a recorded history, stepping back over the run returns to exactly the
// state it started from, its call stack included.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"

namespace {

constexpr int kSteps = 64;
constexpr long long kRunSteps = 4096;
// LD.W R0, #0xD0D0
constexpr uint8_t kFiller = 0xD0;

// What stepping back must restore: registers, memory, counters, the trace as it reads and the call stack.
struct State {
    clRegisterFile registers;
    std::vector<uint8_t> memory;
    int64_t instructions, cycles;
    uint16_t counter, timer;
    std::vector<std::string> trace;
    std::vector<clCallFrame> calls;
    uint16_t callLimit;
    uint8_t callTop, callDepth;

    explicit State(const clSimulator& sim)
        : registers(sim.Registers()),
          memory(sim.Memory(), sim.Memory() + clSimulator::kMemorySize),
          instructions(sim.InstructionCount()),
          cycles(sim.CycleCount()),
          counter(sim.Counter()),
          timer(sim.Timer()),
          calls(sim.CallStack()),
          callLimit(sim.State().m_callLimit),
          callTop(sim.State().m_callTop),
          callDepth(sim.State().m_callDepth) {
        for (int k = 0; k < sim.TraceCount(); ++k) trace.push_back(sim.TraceEntry(k));
    }
    bool operator==(const State& other) const {
        return std::equal(registers.m_regs, registers.m_regs + 8, other.registers.m_regs) &&
               memory == other.memory && instructions == other.instructions && cycles == other.cycles &&
               counter == other.counter && timer == other.timer && trace == other.trace &&
               calls == other.calls && callLimit == other.callLimit && callTop == other.callTop &&
               callDepth == other.callDepth;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clSimulator sim;
    clFuzzHost host;
    // The first byte chooses the set-up; the rest is the image from 0x0000 on. After it, memory holds
    // three-byte instructions: a third of the listing lines that one-byte ones make, so a reset costs
    // less and more inputs are tried.
    const uint8_t setup = size > 0 ? data[0] : 0;
    std::memset(clSimulatorTestHook::Memory(sim), kFiller, clSimulator::kMemorySize);
    if (size > 1)
        std::memcpy(clSimulatorTestHook::Memory(sim), data + 1,
                    std::min<size_t>(size - 1, clSimulator::kMemorySize));
    clSimulatorTestHook::State(sim).m_registers[REG_VBASE] = (setup & 1) ? 0xFFF0 : 0x0000;
    sim.SetBreakOnAccess(false, (setup & 2) != 0);
    sim.SetBreakOnAccess(true, (setup & 4) != 0);
    const bool recording = (setup & 8) != 0;
    sim.SetRecording(recording);
    sim.Reset(host);
    for (int i = 0; i < kSteps; ++i) {
        bool violation = false;
        sim.Step(host, violation);
    }
    sim.BeginRun();
    const long long runStart = recording ? sim.History()->Position() : 0;
    std::optional<State> beforeRun;
    if (recording) beforeRun.emplace(sim);
    long long done = 0;
    while (sim.Running() && done < kRunSteps) done += sim.RunSlice(host, kRunSteps - done);
    if (sim.Running()) sim.Halt();
    sim.EndRun(host);
    FUZZ_CHECK(!sim.Running(), "the run did not end");
    for (int k = 0; k < sim.TraceCount(); ++k) FUZZ_CHECK(!sim.TraceEntry(k).empty(), "an empty trace entry");
    if (recording) {
        // The first step back replays the run's segment; the rest undo the records that replay made, the
        // call slots that calls overwrote included.
        const long long steps = sim.History()->Position() - runStart;
        if (steps > 0) FUZZ_CHECK(sim.StepBack(host, 1), "the last step could not be undone");
        FUZZ_CHECK(sim.StepBack(host, steps > 0 ? steps - 1 : 0), "the run could not be undone");
        FUZZ_CHECK(State(sim) == beforeRun, "stepping back over the run did not restore its start");
    }
    return 0;
}
