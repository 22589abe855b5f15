// Speed of a headless run on a set of programs (bench/programs/, each a loop of one kind: the tight loop,
// register arithmetic, loads and stores in every addressing mode, stack work, multiply and divide, shifts
// and bit operations, peripheral words and traps, and two mixed programs). Each is timed against two
// yardsticks measured in the same run:
//   - the reference step kept here: the step as it was before the direct calls (virtual Execute and
//     NumCycles, a full trace record and a hint to the host for every instruction), doing the same
//     bookkeeping on the same machine;
//   - when BRONTIUM_YARDSTICK names the minimal interpreter's executable (make bench builds it when its
//     source is there), that interpreter's row "book (all bookkeeping, raw)", run as its own process.
// Prints instructions per second of wall time (the clock the minimal interpreter reads, so that the ratios
// compare like with like) and the ratios, best of several interleaved runs: on shared machines a process's
// rate jumps between levels and other programs take turns, so the fastest run of each says most about
// the code.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/program_file.h"

namespace {

constexpr int kRepetitions = 7;
constexpr long long kSteps = 10'000'000;

// The programs in the order printed; each file is an endless loop that never leaves its listing.
constexpr const char* kPrograms[] = {
    "tight.s",  "arithmetic.s",  "memory.s",      "stack.s",           "muldiv.s",
    "shifts.s", "peripherals.s", "mixed_table.s", "mixed_recursion.s",
};

// Random memory, the program assembled into it and a reset, as a fresh runner starts it.
void Load(clSimulator& sim, clHost& host, const std::string& path) {
    std::string text;
    if (!ReadSourceFile(path, text)) {
        std::fprintf(stderr, "bench_run_speed: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    sim.RandomiseMemory();
    const std::vector<clAsmError> errors = LoadAssembledSource(text, path, sim, host);
    if (!errors.empty()) {
        std::fprintf(stderr, "%s\n", FormatAsmError(path, errors.front()).c_str());
        std::exit(1);
    }
}

// The reference step's trace record: every field of the bus log, whatever the instruction logged.
struct ReferenceRecord {
    int kind;
    int nAccesses;
    uint16_t regs[6];
    int64_t number;
    int32_t line;
    const char* accessKind[clMemAccess::kLogCapacity];
    uint16_t accessAddress[clMemAccess::kLogCapacity];
    uint16_t accessValue[clMemAccess::kLogCapacity];
};

struct Reference {
    ReferenceRecord ring[clSimulator::kTraceSize];
    int head = 0;
    long long total = 0;

    ReferenceRecord& NewRecord() {
        if (--head < 0) head = clSimulator::kTraceSize - 1;
        ++total;
        return ring[head];
    }

    // One step of the machine's run, the bookkeeping written out and every call through the interface.
    bool Step(clSimulator& sim, clHost& host) {
        const uint16_t pc = sim.Registers()[REG_PC];
        const int32_t line = sim.ListingIndex()[pc];
        ++clSimulatorTestHook::ExecCounts(sim)[pc];
        if (line < 0) return false;
        clDecode* instruction = sim.Listing()[line].m_pDecode.get();
        clSimulatorTestHook::Bus(sim).ClearLog();
        const uint16_t words[3][2] = {{0x8032, sim.Input()}, {0x8000, sim.Counter()}, {0x8002, sim.Timer()}};
        for (const auto& [address, value] : words) {
            clSimulatorTestHook::Memory(sim)[address] = static_cast<uint8_t>(value);
            clSimulatorTestHook::Memory(sim)[address + 1] = static_cast<uint8_t>(value >> 8);
        }
        const uint16_t before[6] = {sim.Registers()[REG_R0], sim.Registers()[REG_R1],
                                    sim.Registers()[REG_R2], sim.Registers()[REG_R3],
                                    sim.Registers()[REG_SP], sim.Registers()[REG_PS]};
        instruction->Execute(clSimulatorTestHook::State(sim).m_registers, clSimulatorTestHook::Bus(sim));
        const int cycles = instruction->NumCycles();
        ++clSimulatorTestHook::State(sim).m_instructionCount;
        clSimulatorTestHook::State(sim).m_cycleCount += cycles;
        clSimulatorTestHook::State(sim).m_timer = static_cast<uint16_t>(sim.Timer() - cycles);
        clSimulatorTestHook::State(sim).m_counter = static_cast<uint16_t>(sim.Counter() + cycles);
        ReferenceRecord& record = NewRecord();
        record.kind = 1;
        record.number = sim.InstructionCount() - 1;
        record.line = line;
        std::copy(std::begin(before), std::end(before), record.regs);
        record.nAccesses = sim.Bus().m_count;
        clChangeHint hint;
        hint.m_registersChanged = true;
        hint.m_pcChanged = true;
        for (int i = 0; i < sim.Bus().m_count; ++i) {
            const clBusAccess& access = sim.Bus().m_log[i];
            record.accessKind[i] = access.KindText();
            record.accessAddress[i] = access.m_address;
            record.accessValue[i] = access.m_value;
            const uint16_t address = access.m_address;
            if (access.IsWrite()) hint.AddWrite(address);
            if ((address >= 0x9000 && address <= 0x9FFF) || address >= 0xA100) NewRecord().kind = 2;
        }
        host.UpdateAllViews(hint);
        return sim.Breakpoints()[sim.Registers()[REG_PC]] == 0;
    }
};

// The minimal interpreter's bookkeeping row in M steps a second, or 0 when it is not there or fails.
double YardstickRate() {
    const char* path = std::getenv("BRONTIUM_YARDSTICK");
    if (!path || !std::filesystem::exists(path)) return 0;
    const std::string command = "'" + std::string(path) + "' 1 0.5 'book (all' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    double rate = 0;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        double nsPerStep = 0, millions = 0;
        if (std::sscanf(line, "book (all bookkeeping, raw) %lf %lf", &nsPerStep, &millions) == 2)
            rate = millions;
    }
    pclose(pipe);
    return rate * 1e6;
}

struct Rates {
    double machine = 0;
    double reference = 0;
};

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Instructions per second of the machine's run and of the reference step on one program, once each.
Rates MeasureOnce(const std::string& path) {
    QuietHost host;
    clSimulator sim;
    auto reference = std::make_unique<Reference>();
    Rates rates;
    Load(sim, host, path);
    double start = WallSeconds();
    RunSteps(sim, host, kSteps);
    rates.machine = kSteps / (WallSeconds() - start);

    Load(sim, host, path);
    start = WallSeconds();
    long long steps = 0;
    while (steps < kSteps && reference->Step(sim, host)) ++steps;
    rates.reference = steps / (WallSeconds() - start);
    return rates;
}

}  // namespace

int main() {
    const std::filesystem::path folder = BRONTIUM_BENCH_PROGRAMS;
    std::vector<Rates> best(std::size(kPrograms));
    double yardstick = 0;
    for (int i = 0; i < kRepetitions; ++i) {
        for (std::size_t p = 0; p < best.size(); ++p) {
            const Rates rates = MeasureOnce(folder / kPrograms[p]);
            best[p].machine = std::max(best[p].machine, rates.machine);
            best[p].reference = std::max(best[p].reference, rates.reference);
        }
        yardstick = std::max(yardstick, YardstickRate());
    }
    if (yardstick > 0) {
        std::printf("yardstick: minimal interpreter, all bookkeeping: %.1f M steps/s\n", yardstick / 1e6);
    } else {
        std::printf("yardstick: not measured (set BRONTIUM_YARDSTICK to the minimal interpreter)\n");
    }
    for (std::size_t p = 0; p < best.size(); ++p) {
        std::printf("%-20s %6.1f M instructions/s, %.2fx the reference step", kPrograms[p],
                    best[p].machine / 1e6, best[p].machine / best[p].reference);
        if (yardstick > 0) std::printf(", %.2fx the yardstick", best[p].machine / yardstick);
        std::printf("\n");
    }
    std::printf("best of %d interleaved runs of %lld steps each\n", kRepetitions, kSteps);
    return 0;
}
