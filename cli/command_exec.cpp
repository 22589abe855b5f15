#include <algorithm>
#include <cstdio>

#include "cli/cli_address.h"
#include "cli/cli_command.h"
#include "cli/cli_execute.h"
#include "cli/cli_host.h"
#include "cli/cli_interrupt.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_program.h"
#include "cli/cli_state.h"
#include "cli/cli_usage.h"
#include "simulator/machine/cl_final_state.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/stats_file.h"

namespace {

// Everything the options set once the program is loaded, before anything executes.
void ApplyOptions(const clExecOptions& options, clSimulator& sim) {
    for (uint16_t address : options.m_breakpoints) sim.EnableBreakpoint(address, true);
    // A machine from a state keeps its own stops and settings; the options add to them.
    sim.EditStops([&options](clStops& stops) {
        for (const clWatchpoint& watchpoint : options.m_stops.Watchpoints()) stops.AddWatchpoint(watchpoint);
        for (const clConditionalBreakpoint& condition : options.m_stops.Conditions())
            stops.AddCondition(condition);
    });
    for (const clRegisterSetting& setting : options.m_settings)
        sim.SetRegister(setting.m_reg, setting.m_value);
    if (!options.m_breakOnLowInvalid) sim.SetBreakOnAccess(false, false);
    if (!options.m_breakOnHighInvalid) sim.SetBreakOnAccess(true, false);
    if (options.m_input) sim.SetInput(*options.m_input);
}

// The Step command count times; a PC without a listing line shows its message and ends the stepping.
// Ctrl+C ends it too, and so does a trace that standard output no longer takes. The machine's stop
// reason then says which ended it, and step_limit when all count steps were made.
void StepProgram(clSimulator& sim, clHost& host, long long count) {
    for (long long i = 0; i < count; ++i) {
        if (InterruptRequested()) return sim.SetStopReason(clStopKind::Interrupted);
        if (OutputFailed()) return sim.SetStopReason(clStopKind::Halted);
        const bool listed = sim.ListingIndex()[sim.Registers()[REG_PC]] >= 0;
        bool violation = false;
        sim.Step(host, violation);
        // The step recorded invalid_pc.
        if (!listed) return;
    }
    sim.SetStopReason(clStopKind::StepLimit);
}

// The Run command: the run in slices until the machine stops. maxSteps (0: no limit) halts it after
// that many steps, once the last step's violation and breakpoint checks are done; Ctrl+C, or a trace
// that standard output no longer takes, halts it between two slices.
void RunProgram(clSimulator& sim, clHost& host, long long maxSteps) {
    // Large enough that the checks between slices cost nothing, small enough for Ctrl+C to feel immediate.
    constexpr long long kSliceSteps = 4096;
    sim.BeginRun();
    long long done = 0;
    while (sim.Running()) {
        const long long slice = maxSteps > 0 ? std::min(kSliceSteps, maxSteps - done) : kSliceSteps;
        done += sim.RunSlice(host, slice);
        const bool limit = maxSteps > 0 && done >= maxSteps;
        if (sim.Running() && (limit || InterruptRequested() || OutputFailed())) {
            // Halt records halted, which a trace that standard output no longer takes leaves.
            sim.Halt();
            if (InterruptRequested()) {
                sim.SetStopReason(clStopKind::Interrupted);
            } else if (limit) {
                sim.SetStopReason(clStopKind::StepLimit);
            }
        }
    }
    sim.EndRun(host);
}

// --why: the one line that says why the execution ended.
void PrintWhy(const clExecOptions& options, const clSimulator& sim) {
    if (!options.m_why) return;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", RunnerStopText(sim.StopReason()).c_str());
    std::fflush(stderr);
}

// --load-state: the machine of the state file, with the program, when one is given, loaded over it as a
// load would (its vector base first, when --vector-base is given). programPath: the program it runs.
std::unique_ptr<clSimulator> LoadMachine(const clExecOptions& options, std::string& programPath,
                                         clHost& host) {
    std::string statePath;
    auto sim = LoadStateFile(*options.m_loadState, statePath);
    if (!sim || options.m_program.empty()) {
        programPath = statePath;
        return sim;
    }
    if (options.m_vectorBaseGiven) sim->SetStartVectorBase(options.m_vectorBase);
    if (!LoadProgramInto(options.m_program, *sim, host)) return nullptr;
    return sim;
}

}  // namespace

ExitStatus Execute(const clCliArgs& args, ExecMode mode, const clExecReport* report) {
    // From the start Ctrl+C only asks for a halt: it stops the load, or it ends the run and the last
    // line is still printed.
    InstallInterruptHandler();
    clExecOptions options;
    const std::string error = ParseExecOptions(args, mode, options);
    if (!error.empty()) return UsageError(error);
    const long long back = options.m_back.value_or(0);
    if (options.m_trace && back > clCliHost::kMaxHeldSteps) {
        std::fprintf(
            stderr,
            "brontium-cli: --back %lld with --trace holds the trace entries of that many steps, more than "
            "fit in the history's 1 GiB; at most %lld\n",
            back, clCliHost::kMaxHeldSteps);
        return ExitStatus::kUsage;
    }

    clCliHost host;
    std::string programPath = options.m_program;
    const auto sim = options.m_loadState ? LoadMachine(options, programPath, host)
                                         : LoadProgram(options.m_program, options.m_vectorBase, host);
    if (!sim) return InterruptRequested() ? ExitStatus::kInterrupted : ExitStatus::kFailed;
    const std::string unresolved = ResolvePendingAddresses(options, &sim->Symbols());
    if (!unresolved.empty()) return UsageError(unresolved);
    ApplyOptions(options, *sim);
    if (report) sim->SetProfiling(true);

    if (options.m_back || options.m_history) {
        // Going back needs at least as many steps kept as it undoes.
        sim->SetRecording(true, std::max(options.m_history.value_or(clHistory::kDefaultSteps), back));
    }
    host.Watch(*sim, options.m_trace, back);
    std::vector<std::string> collected;
    if (options.m_json) host.CollectTrace(&collected);
    if (mode == ExecMode::kRun) {
        RunProgram(*sim, host, options.m_maxSteps);
    } else {
        StepProgram(*sim, host, *options.m_count);
    }
    // Ctrl+C may have ended the execution before it got that far: it then goes back as far as it can.
    const long long undo = InterruptRequested() ? std::min(back, sim->StepsBack()) : back;
    if (options.m_back && !sim->StepBack(host, undo)) {
        PrintWhy(options, *sim);
        std::fflush(stdout);
        // Past a budget the history has dropped its oldest steps: fewer than were executed can be undone.
        const bool dropped = sim->StepsBack() < sim->History()->Position();
        std::fprintf(
            stderr,
            dropped
                ? "brontium-cli: --back %lld goes back further than the %lld steps that can still be undone\n"
                : "brontium-cli: --back %lld goes back further than the %lld steps executed\n",
            back, sim->StepsBack());
        return ExitStatus::kUsage;
    }
    if (options.m_trace) {
        host.PrintNewTrace();
        host.FinishTrace();
    }

    const bool saved = (!options.m_statsPath || WriteStatsFile(*sim, *options.m_statsPath, host)) &&
                       (!options.m_saveState || SaveStateFile(*sim, *options.m_saveState, programPath));
    if (report) {
        (*report)(*sim);
    } else if (options.m_json) {
        WriteOut(FinalStateJson(*sim, options.m_program, options.m_dumps,
                                options.m_trace ? collected : KeptTrace(*sim)));
    } else {
        WriteOut(FinalStateLine(*sim));
    }
    PrintWhy(options, *sim);
    if (!saved) return ExitStatus::kFailed;
    return InterruptRequested() ? ExitStatus::kInterrupted : ExitStatus::kOk;
}

// run PROGRAM [options]: the Run command until the machine stops.
ExitStatus CommandRun(const clCliArgs& args) {
    return Execute(args, ExecMode::kRun);
}

// step PROGRAM --count N [options]: the Step command N times.
ExitStatus CommandStep(const clCliArgs& args) {
    return Execute(args, ExecMode::kStep);
}
