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
#include "cli/cli_stop_options.h"
#include "cli/cli_usage.h"
#include "simulator/machine/cl_debug_session.h"
#include "simulator/machine/cl_final_state.h"
#include "simulator/machine/stats_file.h"

namespace {

// Steps of a run between two looks at Ctrl+C and at standard output: many, so that the looks cost the
// run nothing, and few enough for Ctrl+C to feel immediate.
constexpr long long kRunSliceSteps = 1 << 16;
// A traced run looks at standard output as often as it always has, as where the output failed decides
// where the run halts.
constexpr long long kTracedRunSliceSteps = 4096;
// A step sequence looks before every step, as the Step command's count always has.
constexpr long long kStepSliceSteps = 1;

// Everything the options set once the program is loaded, before anything executes.
void ApplyOptions(const clExecOptions& options, clDebugSession& session) {
    AddStopOptions(options, session);
    for (const clRegisterSetting& setting : options.m_settings)
        session.Edit(&clSimulator::SetRegister, setting.m_reg, setting.m_value);
    if (!options.m_breakOnLowInvalid) session.Edit(&clSimulator::SetBreakOnAccess, false, false);
    if (!options.m_breakOnHighInvalid) session.Edit(&clSimulator::SetBreakOnAccess, true, false);
    if (options.m_input) session.Edit(&clSimulator::SetInput, *options.m_input);
}

// The goal in slices until it ends: Ctrl+C, or a trace that standard output no longer takes, halts it
// between two slices (the stop reason then says interrupted, or halted).
void RunGoal(clDebugSession& session, const clGoal& goal, long long sliceSteps) {
    session.Begin(goal);
    while (session.Running()) {
        if (InterruptRequested()) {
            session.Halt(clStopKind::Interrupted);
        } else if (OutputFailed()) {
            session.Halt(clStopKind::Halted);
        } else {
            session.Slice(sliceSteps);
        }
    }
    session.End();
}

// --why: the one line that says why the execution ended.
void PrintWhy(const clExecOptions& options, const clDebugSession& session) {
    if (!options.m_why) return;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", session.RunnerStopText().c_str());
    std::fflush(stderr);
}

// --load-state: the machine of the state file, with the program, when one is given, loaded over it as a
// load would (its vector base first, when --vector-base is given). programPath: the program it runs.
bool LoadMachine(const clExecOptions& options, std::string& programPath, clDebugSession& session) {
    std::string statePath;
    if (!LoadStateFile(*options.m_loadState, session, statePath)) return false;
    if (options.m_program.empty()) {
        programPath = statePath;
        return true;
    }
    if (options.m_vectorBaseGiven) session.Edit(&clSimulator::SetStartVectorBase, options.m_vectorBase);
    return LoadProgramInto(options.m_program, session);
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
    clDebugSession session(host);
    std::string programPath = options.m_program;
    const bool loaded = options.m_loadState ? LoadMachine(options, programPath, session)
                                            : LoadProgram(options.m_program, options.m_vectorBase, session);
    if (!loaded) return InterruptRequested() ? ExitStatus::kInterrupted : ExitStatus::kFailed;
    // The machine the load left; nothing replaces it from here on.
    const clSimulator& sim = session.Machine();
    const std::string unresolved = ResolvePendingAddresses(options, &sim.Symbols());
    if (!unresolved.empty()) return UsageError(unresolved);
    ApplyOptions(options, session);
    if (report) session.Edit(&clSimulator::SetProfiling, true);

    if (options.m_back || options.m_history) {
        // Going back needs at least as many steps kept as it undoes.
        session.SetRecording(true, std::max(options.m_history.value_or(clHistory::kDefaultSteps), back));
    }
    host.Watch(sim, options.m_trace, back);
    std::vector<std::string> collected;
    if (options.m_json) host.CollectTrace(&collected);
    if (mode == ExecMode::kRun) {
        RunGoal(session, clGoal::Run(options.m_maxSteps),
                options.m_trace ? kTracedRunSliceSteps : kRunSliceSteps);
    } else {
        RunGoal(session, clGoal::Steps(*options.m_count), kStepSliceSteps);
    }
    // Ctrl+C may have ended the execution before it got that far: it then goes back as far as it can.
    const long long undo = InterruptRequested() ? std::min(back, sim.StepsBack()) : back;
    if (options.m_back && !session.StepBack(undo)) {
        PrintWhy(options, session);
        std::fflush(stdout);
        // Past a budget the history has dropped its oldest steps: fewer than were executed can be undone.
        const bool dropped = sim.StepsBack() < sim.History()->Position();
        std::fprintf(
            stderr,
            dropped
                ? "brontium-cli: --back %lld goes back further than the %lld steps that can still be undone\n"
                : "brontium-cli: --back %lld goes back further than the %lld steps executed\n",
            back, sim.StepsBack());
        return ExitStatus::kUsage;
    }
    if (options.m_trace) {
        host.PrintNewTrace();
        host.FinishTrace();
    }

    const bool saved = (!options.m_statsPath || WriteStatsFile(sim, *options.m_statsPath, host)) &&
                       (!options.m_saveState || SaveStateFile(sim, *options.m_saveState, programPath));
    if (report) {
        (*report)(sim);
    } else if (options.m_json) {
        WriteOut(FinalStateJson(sim, options.m_program, options.m_dumps,
                                options.m_trace ? collected : KeptTrace(sim)));
    } else {
        WriteOut(FinalStateLine(sim));
    }
    PrintWhy(options, session);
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
