// The debugging session: loads keep and report the stops, goals in slices do what one call does, and
// going back then forward again ends where the straight run does.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/machine/cl_debug_session.h"
#include "simulator/machine/cl_recording_host.h"

namespace {

// A loop that calls a subroutine, which writes its count to A000 and calls a second one.
constexpr const char* kProgram = R"(
        .org    0x0000
start:  LD.W    R0, #0x7F00
        MOVE    SP, R0
        CLR     R1
loop:   JSR     count
        LD.W    R0, #0x0100
        CMP     R1, R0
        BNE     loop
done:   JMP     done
count:  ADDQ    R1, #1
        ST.W    0xA000, R1
        JSR     inner
        RET
inner:  LD.W    R2, 0xA000
        RET
)";

// Another program, for loads that replace the first one.
constexpr const char* kOther = R"(
        .org    0x0000
again:  ADDQ    R3, #1
        JMP     again
)";

// The check is an EXPECT because gtest's ASSERT macros return without a value and so cannot stand
// in a function that returns one. After an assembly error the test is marked failed but goes on
// with whatever image there is.
clProgramImage Assembled(const char* text, const char* path = "prog.s") {
    clProgramImage image;
    const std::vector<clAsmError> errors = AssembleImage(text, path, image);
    EXPECT_TRUE(errors.empty());
    return image;
}

// An unknown name fails the test and returns 0, which is also the address of start, so look at the
// first failure before trusting later ones.
uint16_t Label(const clDebugSession& session, const char* name) {
    uint16_t address = 0;
    EXPECT_TRUE(session.Machine().Symbols().LabelAddress(name, address)) << name;
    return address;
}

// What a front end can show of a machine.
struct SessionSnapshot {
    clMachineState state;
    std::vector<uint8_t> memory;
    std::vector<std::string> trace;
    std::string stop;

    // Memory and trace are copied out, so a snapshot stays as it was while the session runs on or
    // loads again.
    explicit SessionSnapshot(const clDebugSession& session) : state(session.Machine().State()) {
        const clSimulator& m = session.Machine();
        memory.assign(m.Memory(), m.Memory() + clSimulator::kMemorySize);
        for (int k = 0; k < m.TraceCount(); ++k) trace.push_back(m.TraceEntry(k));
        stop = session.RunnerStopText();
    }
    // Equality needs the same registers and counts in the state, every byte of memory, the whole
    // trace and the same stop text, so one extra trace entry is enough to make two snapshots
    // differ.
    bool operator==(const SessionSnapshot&) const = default;
};

class DebugSessionTest : public ::testing::Test {
protected:
    DebugSessionTest() {
        session.Randomise();
        session.Load(Assembled(kProgram));
    }

    clRecordingHost host;
    // The session is built with a reference to the host, so the host must stay declared above it:
    // members are built in this order and destroyed in reverse.
    clDebugSession session{host};
};

TEST_F(DebugSessionTest, LoadKeepsEveryKindOfStopAndReportsIt) {
    const uint16_t loop = Label(session, "loop");
    session.ToggleBreakpoint(loop);
    session.ToggleBreakpoint(0x0002);
    // Breakpoints are listed by address, not in the order they were set, so entry 0 is the one at
    // 0x0002 although loop was toggled first. Watchpoints follow, then conditions, which is why
    // index 2 below is the watchpoint.
    session.SetStopEnabled(session.StopList()[0], false);
    clWatchpoint watchpoint;
    watchpoint.m_first = 0xA000;
    watchpoint.m_last = 0xA001;
    session.AddWatchpoint(watchpoint);
    clConditionalBreakpoint condition;
    condition.m_address = loop;
    ASSERT_EQ(ParseCondition("R1 == 3", condition.m_condition), "");
    session.AddCondition(condition);
    // The first run stops at loop before anything has touched A000. The second one calls count,
    // which writes A000 and so hits the watchpoint before loop comes round again.
    session.Run(clGoal::Run());
    session.Run(clGoal::Run());
    ASSERT_GT(session.StopList()[2].m_hits, 0u) << "the watchpoint counted its hit";

    // The second round loads over the result of the first, so the stops have to survive two loads
    // in a row, a plain one and then a fresh one.
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "fresh machine" : "same machine");
        const clLoadReport report = fresh ? session.LoadFresh(Assembled(kOther, "other.s"))
                                          : session.Load(Assembled(kOther, "other.s"));
        EXPECT_TRUE(report.m_loaded);
        EXPECT_EQ(report.m_kept.m_breakpoints, 1);
        EXPECT_EQ(report.m_kept.m_disabledBreakpoints, 1);
        EXPECT_EQ(report.m_kept.m_watchpoints, 1);
        EXPECT_EQ(report.m_kept.m_conditions, 1);
        EXPECT_EQ(report.m_kept.Total(), 4);
        EXPECT_EQ(report.m_kept.Notice(),
                  "4 stops kept from before the load: 1 breakpoint, 1 disabled breakpoint, 1 watchpoint, "
                  "1 condition");
        const std::vector<clStopEntry> list = session.StopList();
        ASSERT_EQ(list.size(), 4u);
        EXPECT_FALSE(list[0].m_enabled);
        EXPECT_EQ(list[0].m_first, 0x0002);
        EXPECT_EQ(list[1].m_first, loop);
        EXPECT_EQ(list[2].m_kind, clStopEntryKind::Watchpoint);
        EXPECT_EQ(list[3].m_condition, "R1 == 3");
        for (const clStopEntry& entry : list) EXPECT_EQ(entry.m_hits, 0u) << "a load starts the hits again";
    }
    // The counts stand in the order breakpoints, disabled breakpoints, watchpoints, conditions.
    // Enabled breakpoints alone get the short sentence; any other mix gives the total and then the
    // parts, leaving out those that are zero. {2, 0, 0, 3} gives 5 stops, as 2 breakpoints and 3
    // conditions.
    const struct {
        clKeptStops kept;
        const char* notice;
    } kNotices[] = {
        {{1, 0, 0, 0}, "1 breakpoint kept from before the load"},
        {{3, 0, 0, 0}, "3 breakpoints kept from before the load"},
        {{0, 1, 0, 0}, "1 stop kept from before the load: 1 disabled breakpoint"},
        {{0, 0, 2, 0}, "2 stops kept from before the load: 2 watchpoints"},
        {{1, 0, 1, 1}, "3 stops kept from before the load: 1 breakpoint, 1 watchpoint, 1 condition"},
        {{2, 0, 0, 3}, "5 stops kept from before the load: 2 breakpoints, 3 conditions"},
        {{}, ""},
    };
    for (const auto& [kept, notice] : kNotices) EXPECT_EQ(kept.Notice(), notice);
}

TEST_F(DebugSessionTest, AnIncompleteImageStoresItsBytesButLoadsNothing) {
    // The first record is complete and puts AA BB CC at 0x0100. The second breaks off after its
    // address has begun, so no end record is reached and the image counts as incomplete.
    std::istringstream hex(":03010000AABBCCCB\n:0201");
    clProgramImage image;
    EXPECT_FALSE(ReadHexImage(hex, image, host));
    const SessionSnapshot before(session);
    // The fresh load has to come first: the plain load below does store the three bytes, after
    // which the comparison with the earlier snapshot would fail.
    EXPECT_FALSE(session.LoadFresh(image).m_loaded);
    EXPECT_TRUE(SessionSnapshot(session) == before) << "a fresh load of it changes nothing";
    EXPECT_FALSE(session.Load(image).m_loaded);
    EXPECT_EQ(session.Machine().Memory()[0x0100], 0xAA);
    EXPECT_EQ(session.Machine().Memory()[0x0102], 0xCC);
    EXPECT_EQ(session.Machine().TraceEntry(0), before.trace[0]) << "and resets nothing";
}

TEST_F(DebugSessionTest, FreshLoadsOfOneImageGiveTheSameMachine) {
    // The runs before each load leave different registers, counts and traces behind, so the
    // snapshots match only if nothing of the earlier machine gets through.
    session.Run(clGoal::Run(5000));
    session.LoadFresh(Assembled(kProgram), 7);
    const SessionSnapshot first(session);
    session.Run(clGoal::Run(123));
    session.LoadFresh(Assembled(kProgram), 7);
    EXPECT_TRUE(SessionSnapshot(session) == first);
}

// Each goal from the same start: in slices of one step and in one call, with the same end.
TEST_F(DebugSessionTest, EveryGoalInSlicesEqualsTheGoalInOneCall) {
    const uint16_t count = Label(session, "count");
    const uint16_t done = Label(session, "done");
    struct Case {
        const char* name;
        // Brings the machine to the goal's start.
        std::function<void(clDebugSession&)> setUp;
        clGoal goal;
    };
    // The inner lambda takes the address by value because it is called long after runTo has
    // returned.
    const auto runTo = [](uint16_t address) {
        return [address](clDebugSession& s) { s.Run(clGoal::RunTo(address)); };
    };
    // The start matters for the call goals: loop stands on JSR count, so there is a call to step
    // over, and inner is two calls deep, so there is one to step out of.
    const Case cases[] = {
        {"run to a breakpoint", [done](clDebugSession& s) { s.ToggleBreakpoint(done); }, clGoal::Run()},
        {"run to a step limit", [](clDebugSession&) {}, clGoal::Run(777)},
        {"steps", [](clDebugSession&) {}, clGoal::Steps(40)},
        {"run to an address", [](clDebugSession&) {}, clGoal::RunTo(done)},
        {"step over a call", runTo(Label(session, "loop")), clGoal::StepOver()},
        {"step out of a call", runTo(Label(session, "inner")), clGoal::StepOut()},
        {"run back", [](clDebugSession& s) { s.Run(clGoal::Run(300)); }, clGoal::RunBack()},
        {"run back to a breakpoint",
         [count](clDebugSession& s) {
             s.Run(clGoal::Run(300));
             // The breakpoint is set after the run forward. Set before, it would end that run at
             // the first call of count, after four steps instead of 300, and leave almost nothing
             // to run back through.
             s.ToggleBreakpoint(count);
         },
         clGoal::RunBack()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clRecordingHost hosts[2];
        std::vector<SessionSnapshot> ends;
        // Each way gets its own session and host, so nothing carries over. Both go through the
        // same calls in the same order, since the snapshots compare all of memory, including bytes
        // the program never writes.
        for (int sliced = 0; sliced < 2; ++sliced) {
            clDebugSession s(hosts[sliced]);
            s.Randomise();
            // Recording is on in every case, though only the two that run back need the history it
            // keeps.
            s.SetRecording(true);
            s.Load(Assembled(kProgram));
            c.setUp(s);
            if (sliced) {
                ASSERT_TRUE(s.Begin(c.goal));
                while (s.Running()) s.Slice(1);
                s.End();
            } else {
                ASSERT_TRUE(s.Run(c.goal));
            }
            EXPECT_FALSE(s.Running());
            ends.emplace_back(s);
        }
        // Trace and stop text are compared on their own first because a failure then prints what
        // differs, while the whole comparison below can only say false.
        EXPECT_EQ(ends[0].trace, ends[1].trace);
        EXPECT_EQ(ends[0].stop, ends[1].stop);
        EXPECT_TRUE(ends[0] == ends[1]);
    }
}

TEST_F(DebugSessionTest, GoalsEndWhereTheirRulesSay) {
    session.SetRecording(true);
    // Begin refuses a goal that cannot start here. The machine stands on the first LD.W with no
    // call made and no step recorded, so all three are turned down and the run below starts from
    // step 0.
    EXPECT_FALSE(session.Begin(clGoal::StepOut())) << "no call to return from";
    EXPECT_FALSE(session.Begin(clGoal::StepOver())) << "LD.W is no call";
    EXPECT_FALSE(session.Begin(clGoal::RunBack())) << "nothing to go back through";

    session.Run(clGoal::Run(100));
    EXPECT_EQ(session.RunnerStopText(), "stopped: step_limit");
    EXPECT_EQ(session.GoalSteps(), 100);
    EXPECT_EQ(session.Machine().TraceEntry(0), "HALT");

    session.Run(clGoal::Steps(3));
    EXPECT_EQ(session.RunnerStopText(), "stopped: step_limit");
    // The load started the count at 0, so 103 is the 100 steps of the run and these three.
    EXPECT_EQ(session.Machine().InstructionCount(), 103);

    session.Run(clGoal::RunTo(Label(session, "done")));
    char reached[48];
    std::snprintf(reached, sizeof reached, "stopped: goal 0x%04X (done)", Label(session, "done"));
    EXPECT_EQ(session.RunnerStopText(), reached);

    // The owner's reasons: a run forward halts with its trace entry, a step sequence and a run back without.
    ASSERT_TRUE(session.Begin(clGoal::Run()));
    // Halting before any slice still ends the goal with the given reason and adds the HALT entry.
    session.Halt(clStopKind::Interrupted);
    session.End();
    EXPECT_EQ(session.RunnerStopText(), "stopped: interrupted");
    EXPECT_EQ(session.Machine().TraceEntry(0), "HALT");
    // The totals below count from here: two steps of JMP done add two entries and the halt adds
    // none, giving trace + 2. Running back one step then takes one away, giving trace + 1.
    const long long trace = session.Machine().TraceTotal();
    ASSERT_TRUE(session.Begin(clGoal::Steps(5)));
    session.Slice(2);
    session.Halt(clStopKind::Interrupted);
    // Halt alone already stops the goal; End is still called afterwards, as in each use of Begin
    // here.
    EXPECT_FALSE(session.Running());
    session.End();
    EXPECT_EQ(session.GoalSteps(), 2);
    EXPECT_EQ(session.Machine().TraceTotal(), trace + 2);
    ASSERT_TRUE(session.Begin(clGoal::RunBack()));
    session.Slice(1);
    session.Halt();
    session.End();
    EXPECT_EQ(session.RunnerStopText(), "stopped: halted");
    EXPECT_EQ(session.Machine().TraceTotal(), trace + 1) << "one step undone, no entry added";
}

// The straight session never records, so equal snapshots also show that recording leaves the
// machine's results alone.
TEST_F(DebugSessionTest, StepBackThenForwardEqualsTheStraightRun) {
    clRecordingHost otherHost;
    clDebugSession straight(otherHost);
    straight.Randomise();
    straight.Load(Assembled(kProgram));
    straight.Run(clGoal::Steps(900));

    session.SetRecording(true, 256);
    session.Run(clGoal::Steps(900));
    // Every round ends at step 900 again, so the next starts from the same place. Three steps of
    // setup and ten per loop pass put R1 at 90 there; going back 17 steps returns it to 88, and
    // 600 steps to 30.
    for (const long long back : {1LL, 17LL, 600LL}) {
        SCOPED_TRACE(back);
        ASSERT_TRUE(session.StepBack(back));
        session.Run(clGoal::Steps(back));
        EXPECT_TRUE(SessionSnapshot(session) == SessionSnapshot(straight));
    }
}

TEST_F(DebugSessionTest, StopListTextsAndTheEntryThatStoppedTheRun) {
    const uint16_t count = Label(session, "count");
    session.ToggleBreakpoint(count);
    clWatchpoint watchpoint;
    watchpoint.m_first = 0xA000;
    watchpoint.m_last = 0xA00F;
    watchpoint.m_kind = clWatchKind::Either;
    session.AddWatchpoint(watchpoint);
    clConditionalBreakpoint condition;
    condition.m_address = count;
    condition.m_hitCount = 5;
    ASSERT_EQ(ParseCondition("R1 >= 2", condition.m_condition), "");
    session.AddCondition(condition);
    // Entry 1 is the watchpoint, as the only breakpoint comes first.
    session.SetStopEnabled(session.StopList()[1], false);
    // Both runs stop at count before its ADDQ, with R1 at 0 and then at 1. That gives the
    // breakpoint two hits and leaves R1 >= 2 false each time, so the condition stays at 0 of 5.
    // A000 is written and read in between, but the disabled watchpoint counts nothing.
    session.Run(clGoal::Run());
    session.Run(clGoal::Run());

    struct Row {
        const char* kind;
        std::string where;
        const char* when;
        const char* hits;
        bool stopped;
    };
    char at[16];
    std::snprintf(at, sizeof at, "%04X count", count);
    const Row expected[] = {
        {"Breakpoint", at, "reached", "2", true},
        {"Watchpoint", "A000 - A00F", "read or write", "0", false},
        {"Condition", at, "R1 >= 2", "0 of 5", false},
    };
    const std::vector<clStopEntry> list = session.StopList();
    ASSERT_EQ(list.size(), std::size(expected));
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(StopKindText(list[i].m_kind), expected[i].kind);
        EXPECT_EQ(StopWhereText(list[i], session.Machine()), expected[i].where);
        EXPECT_EQ(StopWhenText(list[i]), expected[i].when);
        EXPECT_EQ(StopHitsText(list[i]), expected[i].hits);
        EXPECT_EQ(list[i].m_stoppedLastRun, expected[i].stopped);
    }

    session.ReplaceBreakpoint(list[0], 0x0002);
    // The list is read again because the replacement has changed it. The watchpoint is still entry
    // 1, and removing it leaves the moved breakpoint and the condition.
    session.RemoveStop(session.StopList()[1]);
    ASSERT_EQ(session.StopList().size(), 2u);
    EXPECT_EQ(session.StopList()[0].m_first, 0x0002);
    session.ClearStops();
    EXPECT_TRUE(session.StopList().empty());
}

}  // namespace
