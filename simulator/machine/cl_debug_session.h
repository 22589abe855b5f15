// One debugging session: a machine and the debugger's rules that every front end shares.
//
// The desktop's documents, the runner, the grader and the web module each own a clDebugSession and drive
// the machine only through it, so a rule (which stops survive a load and how that is told, the stop list
// and its texts, how a run to a goal ends, the final line) is written once, here:
//   clDebugSession session(host);              // host: the owner's views and messages
//   session.Randomise();
//   clProgramImage image;  AssembleImage(text, "prog.s", image);
//   const clLoadReport report = session.Load(image);   // stops kept, and what they are
//   session.Begin(clGoal::Run());
//   while (session.Running()) session.Slice(4096);     // the owner's events between slices
//   session.End();
//   FinalStateLine(session.Machine());          // cl_final_state.h
// Reads go to Machine(); changes go through Edit (the machine's edit interface), the stop edits and the
// goals. The session adds nothing to a run's loop: a slice is the machine's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "simulator/machine/cl_host.h"
#include "simulator/machine/cl_kept_stops.h"
#include "simulator/machine/cl_program_image.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_stop_entry.h"

// What a run, a step sequence or a run back started by Begin goes to.
enum class clGoalKind : uint8_t {
    // Until something stops it.
    Run,
    // m_steps single steps, each told to the views as a Step is; a PC without a line ends them early.
    Steps,
    // Until the call at PC has returned (Begin refuses an instruction that is no call: step it).
    StepOver,
    // Until the innermost call has returned (Begin refuses when there is none).
    StepOut,
    // Until PC reaches m_address.
    RunTo,
    // Back through the history until a stop or the oldest step kept (Begin refuses without history).
    RunBack,
};

struct clGoal {
    clGoalKind m_kind = clGoalKind::Run;
    // RunTo: the address to reach.
    uint16_t m_address = 0;
    // Steps: how many. A run forward: halt after this many steps with the stop reason StepLimit (0: no
    // limit). Unused by RunBack.
    long long m_steps = 0;

    static clGoal Run(long long maxSteps = 0) { return {clGoalKind::Run, 0, maxSteps}; }
    static clGoal Steps(long long count) { return {clGoalKind::Steps, 0, count}; }
    static clGoal StepOver() { return {clGoalKind::StepOver, 0, 0}; }
    static clGoal StepOut() { return {clGoalKind::StepOut, 0, 0}; }
    static clGoal RunTo(uint16_t address, long long maxSteps = 0) {
        return {clGoalKind::RunTo, address, maxSteps};
    }
    static clGoal RunBack() { return {clGoalKind::RunBack, 0, 0}; }
};

// What Load did: whether the program is in, and the stops it kept from before.
struct clLoadReport {
    bool m_loaded = false;
    clKeptStops m_kept;
};

class clDebugSession {
public:
    // A machine with zeroed memory, not yet reset; host hears of every change and message.
    explicit clDebugSession(clHost& host);
    clDebugSession(const clDebugSession&) = delete;
    clDebugSession& operator=(const clDebugSession&) = delete;

    // The machine, to read. NOTE: LoadFresh replaces it; take it again after one.
    const clSimulator& Machine() const { return *m_machine; }
    clHost& Host() const { return m_host; }

    // An edit of the machine (its edit interface); returns the hint for the owner to tell its views:
    //   owner.Tell(session.Edit(&clSimulator::PokeByte, address, value));
    template <class... Params, class... Args>
    clChangeHint Edit(clChangeHint (clSimulator::*edit)(Params...), Args&&... args) {
        return ((*m_machine).*edit)(std::forward<Args>(args)...);
    }

    // ---- The machine's life ----
    // Fills memory from a fixed generator (cl_unseeded_random.h): the same bytes for the same seed.
    void Randomise(uint32_t seed = 0);
    // PC := vector base, the listing rebuilt, the trace "RESET"; tells the views.
    void Reset();
    // Records the steps from now on so they can be undone (off forgets them); kept across LoadFresh.
    void SetRecording(bool on, long long budgetSteps = clHistory::kDefaultSteps,
                      long long maxBytes = clHistory::kMaxBytes);

    // ---- Loading ----
    // Loads image into this machine, as the desktop's Load does: a complete image stores its bytes,
    // takes its names and resets; the stops stay where they are (their hits start again), and the report
    // says which. An image that is not complete stores its bytes and resets nothing (a HEX load that
    // stopped), and the report says it did not load.
    clLoadReport Load(const clProgramImage& image);
    // Loads a complete image into a new machine, its memory filled from seed and starting from
    // vectorBase, which replaces this one with the stops and the recording carried over; an image that
    // is not complete changes nothing. Two loads of one image give the same machine whatever ran before,
    // as the runner's fresh machine is.
    clLoadReport LoadFresh(const clProgramImage& image, uint32_t seed = 0, uint16_t vectorBase = 0);
    // The stops a load would keep now.
    clKeptStops KeptStops() const;

    // ---- Stops ----
    // Every breakpoint (set or switched off, by address), then every watchpoint and every conditional
    // breakpoint, in the machine's order; each knows whether it stopped the last run.
    std::vector<clStopEntry> StopList() const;
    clChangeHint ToggleBreakpoint(uint16_t address) { return Edit(&clSimulator::ToggleBreakpoint, address); }
    clChangeHint AddWatchpoint(const clWatchpoint& watchpoint);
    clChangeHint AddCondition(const clConditionalBreakpoint& condition);
    // The entry of StopList is switched on or off, replaced by one of the same kind, or removed.
    clChangeHint SetStopEnabled(const clStopEntry& entry, bool enabled);
    clChangeHint ReplaceBreakpoint(const clStopEntry& entry, uint16_t address);
    clChangeHint ReplaceWatchpoint(const clStopEntry& entry, const clWatchpoint& watchpoint);
    clChangeHint ReplaceCondition(const clStopEntry& entry, const clConditionalBreakpoint& condition);
    clChangeHint RemoveStop(const clStopEntry& entry);
    // Every breakpoint, set or switched off, every watchpoint and every conditional breakpoint goes.
    clChangeHint ClearStops();

    // ---- Goals ----
    // Starts goal, ending first a goal that stopped and was not ended; false, with nothing done, when it
    // cannot start (a goal is running, Step Over at an instruction that is no call, Step Out with no call
    // to return from, Run Back with no history).
    bool Begin(const clGoal& goal);
    // While Running(): at most maxSteps steps towards the goal (or back), the views told as the machine
    // tells them. Returns the steps done (undone, going back).
    long long Slice(long long maxSteps);
    // True from Begin until the goal is reached or something stopped it (End is still due).
    bool Running() const;
    // Ends the goal before the next slice, with why as its stop reason: a run forward adds "HALT" to the
    // trace; a step sequence and a run back add nothing. why is Halted, StepLimit or Interrupted.
    void Halt(clStopKind why = clStopKind::Halted);
    // Tells the views the run (forward or back) has ended; after a stop, or a Halt. Does nothing when no
    // goal was begun.
    void End();
    // Begin, Slice until it stops, End: the goal in one call. False when it could not begin.
    bool Run(const clGoal& goal);
    // The goal begun last, and the steps its slices did (or undid).
    const clGoal& Goal() const { return m_goal; }
    long long GoalSteps() const { return m_goalSteps; }
    // One step, as F10 does: the machine records why it stopped (StepLimit unless it had a cause).
    void Step();
    // Undoes the last n steps; false (nothing done) when fewer are recorded.
    bool StepBack(long long n = 1);

    // ---- What the owner shows ----
    std::string RunnerStopText() const { return ::RunnerStopText(m_machine->StopReason()); }
    std::string DesktopStopText() const { return ::DesktopStopText(m_machine->StopReason()); }
    std::vector<clCallFrame> CallStack() const { return m_machine->CallStack(); }

private:
    clHost& m_host;
    std::unique_ptr<clSimulator> m_machine;
    bool m_recording = false;
    long long m_budgetSteps = clHistory::kDefaultSteps;
    long long m_maxBytes = clHistory::kMaxBytes;
    clGoal m_goal;
    // Begin has been called and End has not.
    bool m_active = false;
    // A step sequence still has steps to make; a run back was halted and waits for End.
    bool m_stepping = false;
    bool m_haltedBack = false;
    long long m_goalSteps = 0;

    long long SliceForward(long long maxSteps);
    long long SliceSteps(long long maxSteps);
};
