// The recorded history: stepping and running back restore everything a view or the runner shows, and
// stepping forward again replays the same steps.
#include <malloc.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <functional>
#include <optional>
#include <random>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/machine/machine_fixture.h"

namespace {

// Everything of a machine that a view, the statistics file or the runner's final line can show.
struct Snapshot {
    clMachineState state;
    std::vector<uint8_t> memory;
    std::vector<int64_t> execCount;
    std::vector<int64_t> profile;
    std::vector<std::string> trace;

    explicit Snapshot(const clSimulator& m)
        : state(m.State()),
          memory(m.Memory(), m.Memory() + clSimulator::kMemorySize),
          execCount(m.ExecCounts(), m.ExecCounts() + clSimulator::kMemorySize),
          profile(m.Profile().All(), m.Profile().All() + clProfile::kTables * clProfile::kSize) {
        for (int k = 0; k < m.TraceCount(); ++k) trace.push_back(m.TraceEntry(k));
    }
};

void ExpectSame(const Snapshot& expected, const clSimulator& m, const std::string& where) {
    const Snapshot actual(m);
    SCOPED_TRACE(where);
    EXPECT_TRUE(actual.state == expected.state) << "state differs";
    EXPECT_TRUE(actual.memory == expected.memory) << "memory differs";
    EXPECT_TRUE(actual.execCount == expected.execCount) << "execution counts differ";
    EXPECT_TRUE(actual.profile == expected.profile) << "profile counts differ";
    ASSERT_EQ(actual.trace.size(), expected.trace.size());
    for (std::size_t k = 0; k < actual.trace.size(); ++k)
        ASSERT_EQ(actual.trace[k], expected.trace[k]) << "trace entry " << k;
}

class HistoryTest : public MachineTest {
protected:
    // A small budget makes short segments, so going back also restores checkpoints and replays them.
    static constexpr long long kBudget = 8192;

    // Random memory and registers, so the steps read and write all over the map, meet PCs without a
    // listing line and run the trace ring round many times; recording from the reset.
    void LoadRandomProgram(std::mt19937& random) {
        ResetRandomly(random);
        m.SetRecording(true, kBudget);
    }

    // A machine stopped where no instruction starts stays there; moves it on, which ends the history.
    void MoveOn(std::mt19937& random) {
        clSimulatorTestHook::State(m).m_registers[REG_PC] = static_cast<uint16_t>(random() % 0x8000);
        m.SetRecording(true, kBudget);
    }

    // A run of at most n steps with its trace texts, as the desktop program makes it. atFirstStep sees the
    // machine just before the run's first step, its own trace entry already made: the point a step back
    // over the whole run returns to.
    void RunFor(long long n, const std::function<void()>& atFirstStep = {}) {
        m.BeginRun();
        if (atFirstStep) atFirstStep();
        m.RunSlice(host, n);
        if (m.Running()) m.Halt();
        m.EndRun(host);
    }
};

// Runs and single steps alternate; then every point is visited going back, and the same actions again
// lead to the same end.
TEST_F(HistoryTest, SteppingBackThenForwardRestoresEveryPointOfRandomPrograms) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        LoadRandomProgram(random);
        // Half the programs profiled: checkpoints and undo records then carry the profile too.
        m.SetProfiling(seed % 2 == 0);

        // Each action is a single step (0) or a run of at most that many steps.
        std::vector<long long> actions;
        std::vector<Snapshot> points;
        std::vector<long long> positions;
        auto act = [this](long long action, const std::function<void()>& atFirstStep) {
            if (action == 0) {
                atFirstStep();
                Step();
            } else {
                RunFor(action, atFirstStep);
            }
        };
        for (int i = 0; i < 40; ++i) {
            // A machine stopped where no instruction starts stays there; move it on, which ends the history.
            if (m.ListingIndex()[m.Registers()[REG_PC]] < 0) {
                MoveOn(random);
                actions.clear();
                points.clear();
                positions.clear();
            }
            positions.push_back(m.StepsBack());
            // The oldest point comes before a single step, so doing the actions again starts alike.
            actions.push_back(actions.empty() || i % 3 == 0 ? 0 : 1 + random() % 400);
            act(actions.back(), [&] { points.emplace_back(m); });
        }
        const Snapshot last(m);
        const long long end = m.StepsBack();

        for (std::size_t i = points.size(); i-- > 0;) {
            ASSERT_TRUE(m.StepBack(host, m.StepsBack() - positions[i]));
            ExpectSame(points[i], m, "seed " + std::to_string(seed) + " back to point " + std::to_string(i));
        }
        // The same actions again from the oldest point: the same steps, so the same end.
        for (long long action : actions) act(action, [] {});
        ExpectSame(last, m, "seed " + std::to_string(seed) + " forward again");
        EXPECT_EQ(m.StepsBack(), end);
    }
}

// Going back to an earlier point and on from there in another way, with joystick and switch changes,
// over and over: every point reached going back is the one left going forward, whatever was undone or
// replayed before.
TEST_F(HistoryTest, GoingBackAndOnAgainAtRandomReachesThePointsOfTheWayForward) {
    for (unsigned seed : {5u, 6u, 7u}) {
        std::mt19937 random(seed);
        LoadRandomProgram(random);
        // The points of the present way before each step or run, each with its position in the history.
        std::vector<Snapshot> points;
        std::vector<long long> positions;
        for (int i = 0; i < 200; ++i) {
            if (m.ListingIndex()[m.Registers()[REG_PC]] < 0) {
                MoveOn(random);
                points.clear();
                positions.clear();
            }
            const long long oldest = m.History()->Position() - m.StepsBack();
            const unsigned action = random() % 10;
            if (action < 3 && !positions.empty() && positions.back() >= oldest) {
                // Back to a random earlier point still in the history; the points after it are gone.
                std::size_t first = 0;
                while (positions[first] < oldest) ++first;
                const std::size_t k = first + random() % (positions.size() - first);
                ASSERT_TRUE(m.StepBack(host, m.History()->Position() - positions[k]));
                ExpectSame(points[k], m, "seed " + std::to_string(seed) + " action " + std::to_string(i));
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(k), points.end());
                positions.resize(k);
            } else if (action == 3) {
                m.SelectJoystick(static_cast<int>(random() % 5));
            } else if (action == 4) {
                m.ToggleSwitch(static_cast<int>(random() % 12));
            } else {
                positions.push_back(m.History()->Position());
                if (action < 7) {
                    points.emplace_back(m);
                    Step();
                } else {
                    RunFor(1 + random() % (action == 9 ? 5000 : 20), [&] { points.emplace_back(m); });
                }
            }
        }
    }
}

// Each instruction of the table writes where a step itself also writes or where the map is invalid.
TEST_F(HistoryTest, SteppingBackUndoesWritesToPeripheralAndInvalidRegions) {
    Write(0x0000, {0xD0, 0x34, 0x12});  // 0000  LD.W R0, #0x1234
    Write(0x0003, {0xB8, 0x00, 0x80});  // 0003  ST.W 0x8000, R0   counter word
    Write(0x0006, {0xB8, 0x32, 0x80});  // 0006  ST.W 0x8032, R0   input word
    Write(0x0009, {0xB8, 0x05, 0x90});  // 0009  ST.W 0x9005, R0   low invalid region
    Write(0x000C, {0xB8, 0xFF, 0xFF});  // 000C  ST.W 0xFFFF, R0   high invalid region, wraps to 0x0000
    Write(0x000F, {0xB1, 0x00, 0x80});  // 000F  LD.W R1, 0x8000
    m.SetBreakOnAccess(false, false);
    ResetQuietly();
    m.SetRecording(true);

    std::vector<Snapshot> points;
    for (int i = 0; i < 6; ++i) {
        points.emplace_back(m);
        Step();
    }
    EXPECT_EQ(m.TraceEntry(1), "Access violation : Wr @ 0xFFFF");
    for (int i = 5; i >= 0; --i) {
        ASSERT_TRUE(m.StepBack(host, 1));
        ExpectSame(points[i], m, "back to step " + std::to_string(i));
    }
    EXPECT_FALSE(m.StepBack(host, 1));
}

// Every way of going back shows the whole trace ring the straight way forward showed at that point: the
// entries of steps with violations, of runs (RUN, HALT, BREAKPOINT), of steps after an input change and
// the steps at a PC without a line, which add none, each side of a segment's checkpoint.
TEST_F(HistoryTest, GoingBackShowsTheTraceRingOfTheWayForward) {
    Write(0x0000, {0x54});              // 0000  ADDQ R0, #1
    Write(0x0001, {0xBC, 0x00, 0x90});  // 0001  ST.B 0x9000, R0   a violation entry
    Write(0x0004, {0xB1, 0x32, 0x80});  // 0004  LD.W R1, 0x8032   the input word
    Write(0x0007, {0xDD, 0x04});        // 0007  BTST R1, #4       switch 0
    Write(0x0009, {0xE6, 0xF5});        // 0009  BNE 0x0000
    Write(0x000B, {0xF3, 0x00, 0xA0});  // 000B  JMP 0xA000        where no line starts
    m.SetBreakOnAccess(false, false);

    // Going forward, every entry's text by its m_traceTotal, and the state at each position, taken before
    // the position's step and after its texts and input changes.
    std::vector<std::string> entries;
    std::vector<clMachineState> states;
    const auto note = [&] {
        const auto total = static_cast<std::size_t>(m.TraceTotal());
        const auto shown = static_cast<std::size_t>(m.TraceCount());
        if (entries.empty()) entries.resize(total + 1 - shown);
        ASSERT_GE(entries.size() + shown, total + 1) << "an entry was never seen";
        while (entries.size() <= total)
            entries.push_back(m.TraceEntry(static_cast<int>(total - entries.size())));
        states.resize(static_cast<std::size_t>(m.History()->Position()) + 1);
        states.back() = m.State();
    };
    const auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            note();
            Step();
        }
        note();
    };
    const auto run = [&](int n) {
        m.BeginRun();
        for (int i = 0; i < n && m.Running(); ++i) {
            note();
            m.RunSlice(host, 1);
        }
        if (m.Running()) m.Halt();
        m.EndRun(host);
        note();
    };
    const auto forward = [&] {
        entries.clear();
        states.clear();
        ResetQuietly();
        m.SetRecording(true, kBudget);
        step(3);
        run(300);
        m.SelectJoystick(2);
        m.EnableBreakpoint(0x0007, true);
        run(100);
        clSimulatorTestHook::Breakpoints(m)[0x0007] = 0;
        // Past the checkpoint 4096 steps in.
        run(4000);
        step(2);
        m.ToggleSwitch(0);
        run(50);
        step(3);
    };

    struct Way {
        const char* name;
        long long steps;
        bool runBack;
    };
    const Way ways[] = {
        {"one step back at a time", 1, false},
        {"61 steps back at a time", 61, false},
        {"a run back of 300 steps at a time", 300, true},
        {"back to the start at once", LLONG_MAX, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        forward();
        ASSERT_EQ(m.Registers()[REG_PC], 0xA000);
        ASSERT_EQ(m.StepsBack(), static_cast<long long>(states.size()) - 1);
        while (m.StepsBack() > 0) {
            const long long n = std::min(way.steps, m.StepsBack());
            if (way.runBack) {
                long long undone = 0;
                ASSERT_EQ(
                    m.RunBack(host, [&](const clSimulator&, const clMemAccess&) { return ++undone == n; }),
                    n);
            } else {
                ASSERT_TRUE(m.StepBack(host, n));
            }
            const long long position = m.History()->Position();
            SCOPED_TRACE("position " + std::to_string(position));
            ASSERT_TRUE(m.State() == states[static_cast<std::size_t>(position)]);
            for (int k = 0; k < m.TraceCount(); ++k)
                ASSERT_EQ(m.TraceEntry(k), entries[static_cast<std::size_t>(m.TraceTotal() - k)])
                    << "entry " << k;
        }
    }
}

// Whatever the state holds when going back, all of it comes back: a field that an undo record or a
// checkpoint left out would keep the scrambled value. Points lie up to 500 steps apart in segments of 4096,
// so going back both undoes records and restores checkpoints.
TEST_F(HistoryTest, GoingBackRestoresEveryFieldOfTheState) {
    Write(0x0000, {0x54});              // 0000  ADDQ R0, #1
    Write(0x0001, {0xBC, 0x00, 0x90});  // 0001  ST.B 0x9000, R0   a violation entry
    Write(0x0004, {0xE0, 0xFA});        // 0004  BUC 0x0000
    m.SetBreakOnAccess(false, false);
    ResetQuietly();
    m.SetRecording(true, kBudget);

    std::mt19937 random(9);
    std::vector<clMachineState> points;
    std::vector<long long> positions;
    for (int i = 0; i < 20; ++i) {
        points.push_back(m.State());
        positions.push_back(m.History()->Position());
        for (unsigned k = 1 + random() % 500; k-- > 0;) Step();
        m.SelectJoystick(static_cast<int>(random() % 5));
    }
    std::array<uint8_t, sizeof(clMachineState)> pattern;
    pattern.fill(0xA5);
    for (std::size_t i = points.size(); i-- > 0;) {
        clSimulatorTestHook::State(m) = std::bit_cast<clMachineState>(pattern);
        ASSERT_TRUE(m.StepBack(host, m.History()->Position() - positions[i]));
        EXPECT_TRUE(m.State() == points[i]) << "back to point " << i;
    }
}

TEST_F(HistoryTest, EditsEndTheHistory) {
    struct Case {
        const char* name;
        void (*edit)(clSimulator&, clHost&);
    };
    const Case cases[] = {
        {"reset", [](clSimulator& s, clHost& h) { s.Reset(h); }},
        {"statistics cleared", [](clSimulator& s, clHost&) { s.ClearStats(); }},
        {"byte set",
         [](clSimulator& s, clHost&) {
             clSimulatorTestHook::Memory(s)[0x10] = 0;
             s.EndHistory();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetQuietly();
        m.SetRecording(true);
        for (int i = 0; i < 5; ++i) Step();
        c.edit(m, host);
        const Snapshot edited(m);
        EXPECT_EQ(m.StepsBack(), 0);
        EXPECT_FALSE(m.StepBack(host, 1));
        ExpectSame(edited, m, "refused");
        // Recording goes on from the edit.
        Step();
        EXPECT_TRUE(m.StepBack(host, 1));
        ExpectSame(edited, m, "after the edit");
    }
}

TEST_F(HistoryTest, JoystickAndSwitchChangesReplayAtTheirStep) {
    Write(0x0000, {0xB0, 0x32, 0x80});  // 0000  LD.W R0, 0x8032
    Write(0x0003, {0xE0, 0xFB});        // 0003  BUC 0x0000
    ResetQuietly();
    m.SetRecording(true);
    for (int i = 0; i < 3; ++i) Step();
    m.SelectJoystick(2);
    for (int i = 0; i < 4; ++i) Step();
    m.ToggleSwitch(0);
    for (int i = 0; i < 2; ++i) Step();
    const Snapshot last(m);
    ASSERT_EQ(m.Registers()[REG_R0], 0xFFED);

    ASSERT_TRUE(m.StepBack(host, 9));
    EXPECT_EQ(m.Input(), 0xFFFF);
    EXPECT_EQ(m.Joystick(), 0);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(m.Registers()[REG_R0], 0xFFFD) << "the joystick read at its step again";
    for (int i = 0; i < 4; ++i) Step();
    ExpectSame(last, m, "replayed");

    // A change made by hand after stepping back replaces the recorded ones.
    ASSERT_TRUE(m.StepBack(host, 9));
    m.SelectJoystick(4);
    for (int i = 0; i < 9; ++i) Step();
    EXPECT_EQ(m.Input(), 0xFFF7);
}

TEST_F(HistoryTest, RunBackStopsAtABreakpointACheckOrTheStartAndShowsTheTraceOfThen) {
    Write(0x0000, {0x54});              // 0000  ADDQ R0, #1
    Write(0x0001, {0xBC, 0x40, 0x00});  // 0001  ST.B 0x0040, R0
    Write(0x0004, {0xE0, 0xFA});        // 0004  BUC 0x0000
    ResetQuietly();
    m.SetRecording(true);
    std::optional<Snapshot> start;
    m.EnableBreakpoint(0x0001, true);
    RunFor(1000, [&] { start.emplace(m); });
    RunFor(1000);
    const Snapshot stopped(m);
    ASSERT_EQ(m.TraceEntry(0), "BREAKPOINT");
    Step();
    Step();
    Step();

    EXPECT_EQ(m.RunBack(host), 3);
    ExpectSame(stopped, m, "back to the breakpoint");
    EXPECT_TRUE(host.m_hints.back().m_wentBack);

    // The check sees the undone step's log: here the store, which is undone too.
    clSimulatorTestHook::Breakpoints(m)[0x0001] = 0;
    auto stored = [](const clSimulator&, const clMemAccess& log) {
        return log.m_count == 1 && log.m_log[0].IsWrite() && log.m_log[0].m_address == 0x0040 &&
               !log.m_log[0].m_word && log.m_log[0].m_value == 1;
    };
    EXPECT_EQ(m.RunBack(host, stored), 3);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0001);
    EXPECT_EQ(m.Memory()[0x0040], kNop);

    // A watchpoint stops it at the store as well.
    for (int i = 0; i < 3; ++i) Step();
    m.EditStops([&](clStops& stops) { stops.AddWatchpoint({0x0040, 0x0040, clWatchKind::Write, true}); });
    EXPECT_EQ(m.RunBack(host), 3);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0001);
    m.EditStops([&](clStops& stops) { stops.RemoveWatchpoint(0); });

    EXPECT_EQ(m.RunBack(host), 1);
    ExpectSame(*start, m, "back to the start");
    EXPECT_EQ(m.RunBack(host), 0);
}

// A run back cut into slices (as the desktop program drives it) undoes the same steps as one call and
// ends at the same points, across segment boundaries, with its stops armed.
TEST_F(HistoryTest, RunBackInSlicesEndsWhereTheWholeRunBackEnds) {
    auto prepare = [](clSimulator& sim, clHost& host) {
        std::fill_n(clSimulatorTestHook::Memory(sim), clSimulator::kMemorySize, kNop);
        const uint8_t program[] = {0x54, 0xBC, 0x40,
                                   0x00, 0xE0, 0xFA};  // ADDQ R0, #1; ST.B 0x0040, R0; BUC 0
        std::copy(std::begin(program), std::end(program), clSimulatorTestHook::Memory(sim));
        sim.Reset(host);
        sim.SetRecording(true, kBudget);
        sim.BeginRun();
        sim.RunSlice(host, 20000);
        sim.Halt();
        sim.EndRun(host);
        for (const char* condition : {"R0 == 1400", "R0 == 1800"}) {
            clConditionalBreakpoint breakpoint;
            breakpoint.m_address = 0x0001;
            ASSERT_EQ(ParseCondition(condition, breakpoint.m_condition), "");
            sim.EditStops([&](clStops& stops) { stops.AddCondition(breakpoint); });
        }
    };
    for (long long slice : {1LL, 1000LL, 5000LL}) {
        SCOPED_TRACE(slice);
        clSimulator whole, sliced;
        clRecordingHost slicedHost;
        prepare(whole, host);
        prepare(sliced, slicedHost);
        int runs = 0;
        for (long long done = whole.RunBack(host); done > 0; done = whole.RunBack(host), ++runs) {
            long long slicedDone = 0;
            sliced.BeginRunBack();
            while (sliced.Running()) slicedDone += sliced.RunBackSlice(slicedHost, slice);
            sliced.EndRunBack(slicedHost);
            EXPECT_EQ(slicedDone, done);
            ExpectSame(Snapshot(whole), sliced, "run back " + std::to_string(runs));
            EXPECT_TRUE(slicedHost.m_hints.back().m_runEnded);
        }
        // Two conditions, then the oldest point.
        EXPECT_EQ(runs, 3);
        EXPECT_EQ(sliced.StepsBack(), 0);
    }
}

// Ending a run back early leaves the machine where the slices got to, with nothing added to the trace.
TEST_F(HistoryTest, ARunBackEndedEarlyStaysWhereItGot) {
    Write(0x0000, {0x54});        // 0000  ADDQ R0, #1
    Write(0x0001, {0xE0, 0xFD});  // 0001  BUC 0x0000
    ResetQuietly();
    m.SetRecording(true);
    for (int i = 0; i < 100; ++i) Step();
    m.BeginRunBack();
    EXPECT_EQ(m.RunBackSlice(host, 10), 10);
    EXPECT_TRUE(m.Running());
    const Snapshot there(m);
    m.EndRunBack(host);
    EXPECT_FALSE(m.Running());
    ExpectSame(there, m, "ended early");
    EXPECT_EQ(m.StepsBack(), 90);
}

TEST_F(HistoryTest, TheBudgetDropsTheOldestSteps) {
    Write(0x0000, {0x54});        // 0000  ADDQ R0, #1
    Write(0x0001, {0xE0, 0xFD});  // 0001  BUC 0x0000
    ResetQuietly();
    m.SetRecording(true, 5000);
    for (int i = 0; i < 40000; ++i) Step();
    const long long kept = m.StepsBack();
    EXPECT_GE(kept, 5000);
    EXPECT_LT(kept, 40000);
    ASSERT_TRUE(m.StepBack(host, kept));
    EXPECT_EQ(m.InstructionCount(), 40000 - kept);
    EXPECT_EQ(m.Registers()[REG_R0], 40000 - kept - (40000 - kept) / 2);
    EXPECT_FALSE(m.StepBack(host, 1));
}

// The bound on bytes counts everything the history allocates, the room its undo records take the first
// time the machine goes back included: the heap grows by no more than the bound.
TEST_F(HistoryTest, EverythingTheHistoryHoldsStaysWithinItsBytes) {
    constexpr long long kMaxBytes = 1 << 20;
    Write(0x0000, {0x54});        // 0000  ADDQ R0, #1
    Write(0x0001, {0xE0, 0xFD});  // 0001  BUC 0x0000
    ResetQuietly();
    const auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<long long>(info.uordblks + info.hblkhd);
    };
    // A host that keeps nothing, so that the heap grows by the history alone.
    struct : clHost {
        void UpdateAllViews(const clChangeHint&) override {}
        void ShowMessage(const char*) override {}
    } quiet;
    const long long before = heap();
    // Enough steps that, without the bound on bytes, the history would keep about twice as much.
    m.SetRecording(true, 30000, kMaxBytes);
    for (int i = 0; i < 30000; ++i) {
        bool violation = false;
        m.Step(quiet, violation);
    }
    EXPECT_LE(m.History()->Bytes(), kMaxBytes);
    const long long kept = m.StepsBack();
    EXPECT_LT(kept, 30000);
    ASSERT_TRUE(m.StepBack(quiet, kept));
    EXPECT_EQ(m.InstructionCount(), 30000 - kept);
    EXPECT_LE(m.History()->Bytes(), kMaxBytes);
    EXPECT_LE(heap() - before, kMaxBytes);
}

}  // namespace
