// The machine on any memory image: reset (which decodes all of external RAM), single steps, then a
// bounded run; no crash and no undefined behaviour whatever the bytes, the vector base and the
// break-on-access switches.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "cl_simulator.h"
#include "fuzz_support.h"

namespace {

constexpr int kSteps = 64;
constexpr long long kRunSteps = 4096;
// LD.W R0, #0xD0D0
constexpr uint8_t kFiller = 0xD0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clSimulator sim;
    clFuzzHost host;
    // The first byte chooses the set-up; the rest is the image from 0x0000 on. After it, memory holds
    // three-byte instructions: a third of the listing lines that one-byte ones make, so a reset costs
    // less and more inputs are tried.
    const uint8_t setup = size > 0 ? data[0] : 0;
    std::memset(sim.m_pMemory, kFiller, clSimulator::kMemorySize);
    if (size > 1) std::memcpy(sim.m_pMemory, data + 1, std::min<size_t>(size - 1, clSimulator::kMemorySize));
    sim.m_registers[REG_VBASE] = (setup & 1) ? 0xFFF0 : 0x0000;
    sim.m_breakOnLowInvalid = (setup & 2) != 0;
    sim.m_breakOnHighInvalid = (setup & 4) != 0;
    sim.Reset(host);
    for (int i = 0; i < kSteps; ++i) {
        bool violation = false;
        sim.Step(host, violation);
    }
    sim.BeginRun();
    long long done = 0;
    while (sim.m_running && done < kRunSteps) done += sim.RunSlice(host, kRunSteps - done);
    if (sim.m_running) sim.Halt();
    sim.EndRun(host);
    FUZZ_CHECK(!sim.m_running, "the run did not end");
    for (int k = 0; k < sim.m_traceCount; ++k) FUZZ_CHECK(!sim.TraceEntry(k).empty(), "an empty trace entry");
    return 0;
}
