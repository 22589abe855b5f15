// Timings of the machine's real code paths: a run of a tight loop, a reset (decode and listing of all
// external RAM) and loading a 64 KiB Intel HEX file. Each is reported as the median of several
// repetitions; the run also as instructions per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "bench/bench_support.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/hex_loader.h"

namespace {

void BM_RunTightLoop(benchmark::State& state) {
    clSimulator sim;
    QuietHost host;
    LoadTightLoop(sim, host);
    const long long steps = state.range(0);
    for (auto _ : state) {
        clSimulatorTestHook::State(sim).m_registers[REG_PC] = 0;
        RunSteps(sim, host, steps);
    }
    state.SetItemsProcessed(state.iterations() * steps);
    state.counters["instr/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunTightLoop)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_Reset(benchmark::State& state) {
    clSimulator sim;
    QuietHost host;
    sim.RandomiseMemory();
    for (auto _ : state) sim.Reset(host);
}
BENCHMARK(BM_Reset)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// 4096 data records of 16 bytes covering all 64 KiB, then the end record.
std::string MakeHexImage() {
    std::string text;
    char record[64];
    for (int address = 0; address < 0x10000; address += 16) {
        int sum = 16 + (address >> 8) + (address & 0xFF);
        int n = std::snprintf(record, sizeof record, ":10%04X00", address);
        for (int i = 0; i < 16; ++i) {
            const int byte = (address * 7 + i * 13) & 0xFF;
            sum += byte;
            n += std::snprintf(record + n, sizeof record - n, "%02X", byte);
        }
        std::snprintf(record + n, sizeof record - n, "%02X\n", (-sum) & 0xFF);
        text += record;
    }
    return text + ":00000001FF\n";
}

void BM_LoadHex64K(benchmark::State& state) {
    clSimulator sim;
    QuietHost host;
    const std::string image = MakeHexImage();
    for (auto _ : state) {
        std::istringstream in(image);
        if (!LoadIntelHex(in, sim, host)) state.SkipWithError("the image did not load");
    }
}
BENCHMARK(BM_LoadHex64K)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
