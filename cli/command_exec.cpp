#include <algorithm>
#include <cstdio>

#include "cl_simulator.h"
#include "cli_command.h"
#include "cli_host.h"
#include "cli_options.h"
#include "cli_program.h"
#include "cli_usage.h"
#include "stats_file.h"

namespace {

// Everything the options set once the program is loaded, before anything executes.
void ApplyOptions(const clExecOptions& options, clSimulator& sim) {
    for (uint16_t address : options.m_breakpoints) sim.m_pBreakpoints[address] = 1;
    for (const clRegisterSetting& setting : options.m_settings)
        sim.m_registers[setting.m_reg] = setting.m_value;
    sim.m_breakOnLowInvalid = options.m_breakOnLowInvalid;
    sim.m_breakOnHighInvalid = options.m_breakOnHighInvalid;
    if (options.m_input) sim.m_input = *options.m_input;
}

// The Step command count times; a PC without a listing line shows its message and ends the stepping.
// Ctrl+C ends it too.
void StepProgram(clSimulator& sim, clHost& host, long long count) {
    for (long long i = 0; i < count && !InterruptRequested(); ++i) {
        const bool listed = sim.m_pListingIndex[sim.m_registers[REG_PC]] >= 0;
        bool violation = false;
        sim.Step(host, violation);
        if (!listed) break;
    }
}

// The Run command: the run in slices until the machine stops. maxSteps (0: no limit) halts it after
// that many steps, once the last step's violation and breakpoint checks are done; Ctrl+C halts it
// between two slices.
void RunProgram(clSimulator& sim, clHost& host, long long maxSteps) {
    // Large enough that the checks between slices cost nothing, small enough for Ctrl+C to feel immediate.
    constexpr long long kSliceSteps = 4096;
    sim.BeginRun();
    long long done = 0;
    while (sim.m_running) {
        const long long slice = maxSteps > 0 ? std::min(kSliceSteps, maxSteps - done) : kSliceSteps;
        done += sim.RunSlice(host, slice);
        if (sim.m_running && ((maxSteps > 0 && done >= maxSteps) || InterruptRequested())) sim.Halt();
    }
    sim.EndRun(host);
}

void PrintFinalState(const clSimulator& sim) {
    const clRegisterFile& r = sim.m_registers;
    std::printf("PC=%04X SP=%04X PS=%02X R0=%04X R1=%04X R2=%04X R3=%04X CYCLES=%lld INSTRUCTIONS=%lld\n",
                r[REG_PC], r[REG_SP], r[REG_PS] & 0xFF, r[REG_R0], r[REG_R1], r[REG_R2], r[REG_R3],
                static_cast<long long>(sim.m_cycleCount), static_cast<long long>(sim.m_instructionCount));
}

int Execute(const clCliArgs& args, ExecMode mode) {
    clExecOptions options;
    const std::string error = ParseExecOptions(args, mode, options);
    if (!error.empty()) return UsageError(error);

    // From here on Ctrl+C only asks for a halt, so the last line is still printed.
    InstallInterruptHandler();
    clCliHost host;
    const auto sim = LoadProgram(options.m_program, options.m_vectorBase, host);
    if (!sim) return kExitFailed;
    ApplyOptions(options, *sim);

    host.Watch(*sim, options.m_trace);
    if (mode == ExecMode::kRun) {
        RunProgram(*sim, host, options.m_maxSteps);
    } else {
        StepProgram(*sim, host, *options.m_count);
    }
    if (options.m_trace) host.PrintNewTrace();

    const bool saved = !options.m_statsPath || WriteStatsFile(*sim, *options.m_statsPath, host);
    PrintFinalState(*sim);
    std::fflush(stdout);
    return saved ? kExitOk : kExitFailed;
}

}  // namespace

// run PROGRAM.hex [options]: the Run command until the machine stops.
int CommandRun(const clCliArgs& args) {
    return Execute(args, ExecMode::kRun);
}

// step PROGRAM.hex --count N [options]: the Step command N times.
int CommandStep(const clCliArgs& args) {
    return Execute(args, ExecMode::kStep);
}
