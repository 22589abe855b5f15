/*
 * Runs one test case against one graded program and grades it. RunCase creates a debug session,
 * lets LoadCase and Prepare set the machine up, and runs it in slices, so that inputs, the wall
 * clock and Ctrl+C get their turn in between. Resolve sits between loading and preparing, because
 * the names come with the loaded program. After a run that did not time out, DescribeStop and
 * CheckExpectations fill the result, in that order, since an expectation may ask for the stop. The
 * conditions in clResolvedCase pair with the case's expectations by position only.
 */
#include "cli/cli_case_run.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <optional>

#include "cli/cli_address.h"
#include "cli/cli_graded_program.h"
#include "cli/cli_interrupt.h"
#include "cli/cli_options.h"
#include "cli/cli_stop_options.h"
#include "simulator/machine/cl_debug_session.h"
#include "simulator/machine/cl_saved_machine.h"

namespace {

// Steps between two looks at the clock and at Ctrl+C.
constexpr long long kSliceSteps = 4096;
// Trace entries a failed case reports.
constexpr int kReportedTrace = 5;

// The machine's views and messages go nowhere: the stop reason says what a message would.
class clQuietHost : public clHost {
public:
    void UpdateAllViews(const clChangeHint&) override {}
    void ShowMessage(const char*) override {}
};

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The case's addresses and conditions, with the program's names resolved.
struct clResolvedCase {
    std::optional<uint16_t> m_until;
    // The pointers lead into the clTestCase that Resolve was given, so that case has to outlive
    // this object.
    std::vector<std::pair<uint16_t, const clMemorySetting*>> m_memory;
    std::vector<clWatchpoint> m_watchpoints;
    // One per expectation of kind Condition, in order.
    std::vector<clCondition> m_conditions;
};

// Returns the first error as text, or an empty string; on an error out is only partly filled and
// must not be used.
std::string Resolve(const clTestCase& c, const clProgramSymbols* symbols, clResolvedCase& out) {
    const auto resolve = [symbols](const std::string& option) {
        return [symbols, option](const std::string& text, uint16_t& address) {
            return ResolveAddressText(option, text, symbols, address);
        };
    };
    std::string error;
    if (!c.m_until.empty()) error = resolve("until")(c.m_until, out.m_until.emplace());
    for (const clMemorySetting& setting : c.m_memory) {
        if (!error.empty()) return error;
        const char* key = setting.m_words ? "words" : "bytes";
        uint16_t address = 0;
        error = resolve(key)(setting.m_address, address);
        const std::size_t size = setting.m_values.size() * (setting.m_words ? 2 : 1);
        // The sum is taken in std::size_t and so does not wrap at 16 bits. One word at 0xFFFE ends
        // at 0x10000 and fits; two would end at 0x10002.
        if (error.empty() && address + size > clSimulator::kMemorySize)
            error = std::string(key) + " at '" + setting.m_address + "' run past 0xFFFF";
        out.m_memory.emplace_back(address, &setting);
    }
    // The watchpoints take the same road as --watch: parsed into a set of options of their own,
    // then resolved with the program's names.
    clExecOptions watches;
    for (const std::string& watch : c.m_watches) {
        if (error.empty()) error = ParseWatchOption(watch, watches);
    }
    if (error.empty()) error = ResolveStopOptions(watches, symbols);
    out.m_watchpoints = watches.m_watchpoints;
    for (const clExpectation& expectation : c.m_expect) {
        if (!error.empty()) return error;
        if (expectation.m_kind != clExpectKind::Condition) continue;
        std::string text;
        error = ResolveConditionNames(expectation.m_text, resolve("expect"), text);
        if (error.empty()) error = ParseCondition(text, out.m_conditions.emplace_back());
    }
    return error;
}

// The machine a case starts from: the state file's, or a new one with memory filled from the case's
// seed, and the program loaded over it. The case's watchpoints take the place of the watchpoints and
// conditional breakpoints a state file's machine kept; its breakpoints stay.
void LoadCase(const clGradedProgram& program, const clTestCase& c, const clSavedMachine* state,
              clDebugSession& session) {
    if (state) {
        session.Edit(&clSimulator::RestoreState, *state);
        // A copy of the list is walked, since RemoveStop changes the session's own.
        const std::vector<clStopEntry> list = session.StopList();
        for (auto entry = list.rbegin(); entry != list.rend(); ++entry)
            if (entry->m_kind != clStopEntryKind::Breakpoint) session.RemoveStop(*entry);
    } else {
        // The session's own machine is new: a LoadFresh would make a second one for every case.
        session.Randomise(c.m_seed);
    }
    session.Load(program.Image());
}

// Runs after LoadCase, so the case's values replace the program's bytes and the state file's
// registers. The order inside matters too: the vector base also sets PC, and memory settings are
// written in list order, where a later one wins.
void Prepare(const clTestCase& c, const clResolvedCase& resolved, clDebugSession& session) {
    if (c.m_vectorBase) {
        session.Edit(&clSimulator::SetVectorBase, *c.m_vectorBase);
        session.Edit(&clSimulator::SetRegister, REG_PC, *c.m_vectorBase);
    }
    for (const auto& [address, setting] : resolved.m_memory) {
        for (std::size_t i = 0; i < setting->m_values.size(); ++i) {
            if (setting->m_words) {
                // Word i lies 2 * i bytes on: the third word from 0xA000 goes to 0xA004. Resolve
                // has refused settings that run past the end, so the cast does not wrap.
                session.Edit(&clSimulator::PokeWord, static_cast<uint16_t>(address + 2 * i),
                             setting->m_values[i]);
            } else {
                session.Edit(&clSimulator::PokeByte, static_cast<uint16_t>(address + i),
                             static_cast<uint8_t>(setting->m_values[i]));
            }
        }
    }
    // The flags after PS, PC after both so that it wins over the vector base.
    for (const auto& [reg, value] : c.m_registers) {
        if (reg != REG_PC) session.Edit(&clSimulator::SetRegister, reg, value);
    }
    // SetFlag is given a bit number, the mask's count of trailing zeros: a mask of 0x04 gives 2.
    for (const auto& [mask, on] : c.m_flags) session.Edit(&clSimulator::SetFlag, std::countr_zero(mask), on);
    for (const auto& [reg, value] : c.m_registers) {
        if (reg == REG_PC) session.Edit(&clSimulator::SetRegister, reg, value);
    }
    for (const clWatchpoint& watchpoint : resolved.m_watchpoints) session.AddWatchpoint(watchpoint);
}

// A field left out keeps the input as it is, so an entry can move the joystick without setting the
// switches.
void ApplyInput(const clInputChange& change, clDebugSession& session) {
    if (change.m_switches) session.Edit(&clSimulator::SetInput, *change.m_switches);
    if (change.m_joystick) session.Edit(&clSimulator::SelectJoystick, *change.m_joystick);
}

// The stop word of a finished run, and its detail as the runner's --why gives it.
void DescribeStop(const clDebugSession& session, clCaseResult& result) {
    // The runner's text has to begin with "stopped: ", which is cut off by length. The first word
    // after it is the stop word, and the detail adds what follows from the blank on; a single word
    // has nothing to add, as min keeps space within the text.
    std::string text = session.RunnerStopText().substr(std::string("stopped: ").size());
    const std::size_t space = std::min(text.find(' '), text.size());
    result.m_stop =
        session.Machine().StopReason().m_kind == clStopKind::Goal ? "until" : text.substr(0, space);
    result.m_stopDetail = result.m_stop + text.substr(space);
}

// The operands of a condition's text: the one after "!" or alone, or the two around its comparison.
std::pair<std::string, std::string> OperandTexts(const std::string& text, const clCondition& condition) {
    if (condition.Comparison() == clComparison::NonZero) return {Trimmed(text), {}};
    if (condition.Comparison() == clComparison::Zero) return {Trimmed(text.substr(text.find('!') + 1)), {}};
    const std::size_t op = text.find_first_of("=!<>");
    const std::size_t length = op + 1 < text.size() && text[op + 1] == '=' ? 2 : 1;
    return {Trimmed(text.substr(0, op)), Trimmed(text.substr(op + length))};
}

// The digits steer clActualValue::Text: 0 prints a flag in decimal, 2 a byte of memory, 4 a
// register or a word in hexadecimal.
clActualValue OperandValue(const std::string& name, const clConditionOperand& operand,
                           const clSimulator& sim) {
    const int digits = operand.m_kind == clOperandKind::Flag                        ? 0
                       : operand.m_kind == clOperandKind::Memory && !operand.m_word ? 2
                                                                                    : 4;
    return {name, operand.Read(sim.Registers(), sim.Memory()), {}, digits};
}

// Needs m_steps, m_cycles and m_stop filled in beforehand. Each entry is written up as a failure
// with its actual values and kept only if it does not hold.
void CheckExpectations(const clTestCase& c, const clResolvedCase& resolved, const clSimulator& sim,
                       clCaseResult& result) {
    std::size_t condition = 0;
    for (const clExpectation& expectation : c.m_expect) {
        clExpectFailure failure{expectation.m_text, {}};
        bool holds = false;
        switch (expectation.m_kind) {
            case clExpectKind::Condition: {
                // The index moves on only for this kind, as Resolve stored no condition for the
                // others.
                const clCondition& parsed = resolved.m_conditions[condition++];
                holds = parsed.Holds(sim.Registers(), sim.Memory());
                const auto [left, right] = OperandTexts(expectation.m_text, parsed);
                // A literal number is left out, since the expectation's text shows it already.
                if (parsed.Left().m_kind != clOperandKind::Number)
                    failure.m_actual.push_back(OperandValue(left, parsed.Left(), sim));
                if (!right.empty() && parsed.Right().m_kind != clOperandKind::Number)
                    failure.m_actual.push_back(OperandValue(right, parsed.Right(), sim));
                break;
            }
            case clExpectKind::Steps:
            case clExpectKind::Cycles: {
                const bool steps = expectation.m_kind == clExpectKind::Steps;
                const uint64_t count = steps ? result.m_steps : result.m_cycles;
                holds = Compare(count, expectation.m_comparison, expectation.m_count);
                failure.m_actual.push_back({steps ? "steps" : "cycles", count, {}, 0});
                break;
            }
            case clExpectKind::Stop:
                // Equal words with ==, or different words with !=, make both sides agree: "stop !=
                // until" after a breakpoint compares false with false and holds.
                holds = (result.m_stop == expectation.m_stop) ==
                        (expectation.m_comparison == clComparison::Equal);
                failure.m_actual.push_back({"stop", 0, result.m_stop, 0});
                break;
        }
        if (!holds) result.m_failures.push_back(std::move(failure));
    }
}

}  // namespace

std::string clActualValue::Text() const {
    if (!m_word.empty() || m_name == "stop") return m_name + " = " + m_word;
    char text[64];
    // Counts are read as hexadecimal in the case file, so both forms are shown: 512 steps print as
    // "0x200 (512)".
    if (m_name == "steps" || m_name == "cycles") {
        std::snprintf(text, sizeof text, "0x%llX (%llu)", static_cast<unsigned long long>(m_value),
                      static_cast<unsigned long long>(m_value));
    } else if (m_digits == 0) {
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(m_value));
    } else {
        std::snprintf(text, sizeof text, "0x%0*llX", m_digits, static_cast<unsigned long long>(m_value));
    }
    return m_name + " = " + text;
}

std::string clExpectFailure::Message() const {
    std::string message = "expected " + m_expect;
    for (std::size_t i = 0; i < m_actual.size(); ++i)
        message += (i == 0 ? ", got " : ", ") + m_actual[i].Text();
    return message;
}

// A reason concerns the case as a whole, so it goes before the single expectations; with neither,
// the string is empty.
std::string clCaseResult::FirstFailure() const {
    if (!m_reason.empty()) return m_reason;
    return m_failures.empty() ? std::string() : m_failures.front().Message();
}

// Fails early, with a reason and without a run, when the program has an error or an address does
// not resolve. A null state means a machine filled from the case's seed; a timeout of zero or less
// means no limit.
clCaseResult RunCase(const clGradedProgram& program, const clTestCase& c, const clSavedMachine* state,
                     double timeoutSeconds) {
    clCaseResult result;
    result.m_finished = true;
    result.m_maxPoints = c.m_points;
    if (!program.Error().empty()) {
        result.m_reason = program.Error();
        return result;
    }
    clQuietHost host;
    clDebugSession session(host);
    LoadCase(program, c, state, session);
    const clSimulator& sim = session.Machine();
    clResolvedCase resolved;
    // Null symbols make ResolveAddressText read addresses as plain hexadecimal.
    result.m_reason = Resolve(c, sim.Symbols().Empty() ? nullptr : &sim.Symbols(), resolved);
    if (!result.m_reason.empty()) return result;
    Prepare(c, resolved, session);

    using Clock = std::chrono::steady_clock;
    const auto deadline = timeoutSeconds > 0
                              ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(timeoutSeconds))
                              : Clock::time_point::max();
    bool timedOut = false;
    std::size_t nextInput = 0;
    session.Begin(resolved.m_until ? clGoal::RunTo(*resolved.m_until, c.m_maxSteps)
                                   : clGoal::Run(c.m_maxSteps));
    while (session.Running()) {
        const long long done = session.GoalSteps();
        for (; nextInput < c.m_inputs.size() && c.m_inputs[nextInput].m_step <= done; ++nextInput)
            ApplyInput(c.m_inputs[nextInput], session);
        long long slice = kSliceSteps;
        // Cut short to end at the next input's step: with 4000 steps done and an input at 5000,
        // the slice is 1000. The loop above has used up the inputs that are due, so the slice is
        // at least 1.
        if (nextInput < c.m_inputs.size()) slice = std::min(slice, c.m_inputs[nextInput].m_step - done);
        session.Slice(slice);
        if (!session.Running()) break;
        // An interrupted case is still graded below, so m_finished, not m_pass, tells that it was
        // cut short.
        if (InterruptRequested()) {
            session.Halt(clStopKind::Interrupted);
            result.m_finished = false;
        } else if (Clock::now() >= deadline) {
            session.Halt();
            timedOut = true;
        }
    }
    session.End();

    result.m_steps = static_cast<uint64_t>(session.GoalSteps());
    result.m_cycles = static_cast<uint64_t>(sim.CycleCount());
    if (timedOut) {
        result.m_stop = result.m_stopDetail = "timeout";
        char reason[96];
        std::snprintf(reason, sizeof reason, "timeout: still running after %g s of wall time",
                      timeoutSeconds);
        result.m_reason = reason;
    } else {
        DescribeStop(session, result);
        CheckExpectations(c, resolved, sim, result);
        const bool stopExpected =
            std::any_of(c.m_expect.begin(), c.m_expect.end(),
                        [](const clExpectation& e) { return e.m_kind == clExpectKind::Stop; });
        // Missing the until address fails the case on its own, unless it has an expectation about
        // the stop, which then decides.
        if (resolved.m_until && result.m_stop != "until" && !stopExpected)
            result.m_reason = "did not reach until '" + c.m_until + "': stopped: " + result.m_stopDetail;
    }
    result.m_pass = result.m_reason.empty() && result.m_failures.empty();
    result.m_points = result.m_pass ? c.m_points : 0;
    if (!result.m_pass) {
        // With three entries k runs 2, 1, 0; an empty trace skips the loop.
        for (int k = std::min(kReportedTrace, sim.TraceCount()) - 1; k >= 0; --k)
            result.m_trace.push_back(sim.TraceEntry(k));
    }
    return result;
}
