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

void PrintFinalState(const clSimulator& sim) {
    const clRegisterFile& r = sim.m_registers;
    std::printf("PC=%04X SP=%04X PS=%02X R0=%04X R1=%04X R2=%04X R3=%04X CYCLES=%d INSTRUCTIONS=%d\n",
                r[REG_PC], r[REG_SP], r[REG_PS] & 0xFF, r[REG_R0], r[REG_R1], r[REG_R2], r[REG_R3],
                sim.m_cycleCount, sim.m_instructionCount);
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

    host.Watch(*sim, options.m_trace, options.m_maxSteps);
    if (mode == ExecMode::kRun) {
        sim->Run(host);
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
