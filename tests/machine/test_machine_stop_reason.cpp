// Why a run, a step or a run back ended: the recorded reason, its texts, and the hit counts of the stops.
#include <functional>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/program_file.h"
#include "tests/machine/machine_fixture.h"

namespace {

// Each test lays a small program into memory, sets breakpoints, watchpoints or conditions, lets
// the machine run, step or run back, and reads StopReason(). The reason is then turned into text
// by RunnerStopText and DesktopStopText. Its m_entry is the place of the watchpoint or condition
// in its list of stops, not a trace index, and -1 for breakpoints, violations and an invalid PC.
// Hit counts are kept with the stops, and a reset puts those of the watchpoints back to zero.
class StopReasonTest : public MachineTest {
protected:
    // Accesses to internal RAM, then one to the invalid region at 0x9000.
    void WriteAccesses() {
        WriteInternalAccesses();
        Write(0x000C, {0xBC, 0x00, 0x90});  // 000C  ST.B 0x9000, R0    Wr.B@9000
        ResetQuietly();
    }

    void AddCondition(uint16_t address, const char* text) {
        clConditionalBreakpoint breakpoint;
        breakpoint.m_address = address;
        // ParseCondition returns an empty string on success. A text that does not parse ends the
        // helper here, before the stop is added.
        ASSERT_EQ(ParseCondition(text, breakpoint.m_condition), "");
        m.EditStops([&](clStops& stops) { stops.AddCondition(breakpoint); });
    }
};

struct ReasonCase {
    const char* name;
    std::function<void(clSimulator&)> setUp;
    clStopKind kind;
    int entry;
    const char* runner;
    const char* desktop;
};

TEST_F(StopReasonTest, EachStopOfARunIsRecordedWithItsTexts) {
    const ReasonCase cases[] = {
        {"breakpoint", [](clSimulator& s) { s.EnableBreakpoint(0x0006, true); }, clStopKind::Breakpoint, -1,
         "stopped: breakpoint 0x0006", "Stopped at breakpoint 0x0006"},
        {"watchpoint",
         [](clSimulator& s) {
             // The disabled watchpoint comes first and covers the same byte, so the run has to
             // pass over it and report entry 1.
             s.EditStops([&](clStops& stops) {
                 stops.AddWatchpoint({0xA005, 0xA005, clWatchKind::Write, false});
             });
             s.EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA005, 0xA006, clWatchKind::Write}); });
         },
         clStopKind::Watchpoint, 1, "stopped: watchpoint Wr.B@A005", "Stopped by watchpoint Wr.B@A005"},
        {"violation", [](clSimulator&) {}, clStopKind::Violation, -1, "stopped: violation Wr.B@9000",
         "Access violation Wr.B@9000"},
        // The violation ends the run first; the breakpoint at the new PC still leaves its entry.
        {"violation and breakpoint", [](clSimulator& s) { s.EnableBreakpoint(0x000F, true); },
         clStopKind::Violation, -1, "stopped: violation Wr.B@9000", "Access violation Wr.B@9000"},
        {"invalid PC", [](clSimulator& s) { clSimulatorTestHook::State(s).m_registers[REG_PC] = 0x9000; },
         clStopKind::InvalidPc, -1, "stopped: invalid_pc 0x9000", "No instruction at 0x9000"},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one machine. Plain breakpoints are kept in an array of their own,
        // outside clStops, so both have to be cleared.
        m.EditStops([](clStops& stops) { stops = clStops(); });
        std::fill_n(clSimulatorTestHook::Breakpoints(m), clSimulator::kMemorySize, 0);
        WriteAccesses();
        // Must follow the reset in WriteAccesses, which would overwrite the PC that the invalid PC
        // case plants.
        c.setUp(m);
        m.Run(host);
        EXPECT_EQ(m.StopReason().m_kind, c.kind);
        EXPECT_EQ(m.StopReason().m_entry, c.entry);
        EXPECT_EQ(RunnerStopText(m.StopReason()), c.runner);
        EXPECT_EQ(DesktopStopText(m.StopReason()), c.desktop);
    }
}

TEST_F(StopReasonTest, AConditionLeavesItsEntryBeforeTheBreakpointsAndNamesItselfInTheReason) {
    WriteAccesses();
    AddCondition(0x0009, "R1 == 0x7777");
    // Both conditions sit at 0x0009 but the first does not hold, so m_entry is 1, the second in
    // the list.
    AddCondition(0x0009, "R0 == 0x1234");
    m.Run(host);
    EXPECT_EQ(m.Registers()[REG_PC], 0x0009);
    EXPECT_EQ(m.TraceEntry(0), "BREAKPOINT");
    EXPECT_EQ(m.TraceEntry(1), "CONDITION R0 == 0x1234");
    EXPECT_EQ(m.StopReason().m_entry, 1);
    EXPECT_EQ(RunnerStopText(m.StopReason()), "stopped: condition R0 == 0x1234 at 0x0009");
    EXPECT_EQ(DesktopStopText(m.StopReason()), "Stopped by condition R0 == 0x1234 at 0x0009");
}

TEST_F(StopReasonTest, ABreakpointOnALabelOfTheSourceNamesIt) {
    ASSERT_TRUE(LoadAssembledSource("start: NOP\n NOP\ndone: JMP done\n", "p.s", m, host).empty());
    // Two one-byte NOPs put done at 0x0002.
    m.ToggleBreakpoint(0x0002);
    m.Run(host);
    EXPECT_EQ(m.StopReason().m_label, "done");
    EXPECT_EQ(RunnerStopText(m.StopReason()), "stopped: breakpoint 0x0002 (done)");
    EXPECT_EQ(DesktopStopText(m.StopReason()), "Stopped at breakpoint 0x0002 (done)");
}

TEST_F(StopReasonTest, HaltAStepAndTheOwnersReasons) {
    WriteAccesses();
    Step();
    EXPECT_EQ(m.StopReason().m_kind, clStopKind::StepLimit);
    EXPECT_EQ(DesktopStopText(m.StopReason()), "Stopped at the step limit");

    m.BeginRun();
    // One instruction leaves the run going, so the halt comes inside it.
    m.RunSlice(host, 1);
    m.Halt();
    m.EndRun(host);
    EXPECT_EQ(RunnerStopText(m.StopReason()), "stopped: halted");
    EXPECT_EQ(DesktopStopText(m.StopReason()), "Halted");
    // A halt outside a run changes nothing.
    m.SetStopReason(clStopKind::Interrupted);
    m.Halt();
    EXPECT_EQ(RunnerStopText(m.StopReason()), "stopped: interrupted");

    clSimulatorTestHook::State(m).m_registers[REG_PC] = 0x9000;
    Step();
    EXPECT_EQ(RunnerStopText(m.StopReason()), "stopped: invalid_pc 0x9000");
}

TEST_F(StopReasonTest, ARunBackRecordsTheStopItMetTheStartOrAHalt) {
    WriteAccesses();
    m.SetRecording(true);
    for (int i = 0; i < 4; ++i) Step();
    m.EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA005, 0xA005, clWatchKind::Write}); });
    // The four steps are undone newest first: the one at 0x0009, then the store at 0x0006 that
    // wrote 0xA005. That makes 2, and the stop adds no hit.
    EXPECT_EQ(m.RunBack(host), 2);
    EXPECT_EQ(RunnerStopText(m.StopReason()), "stopped: watchpoint Wr.B@A005");
    EXPECT_EQ(m.Stops().Watchpoints()[0].m_hits, 0u);

    // Nothing is watched in the two steps left, so this run back reaches the start of the history,
    // which is recorded as the step limit.
    m.BeginRunBack();
    while (m.Running()) m.RunBackSlice(host, 1);
    m.EndRunBack(host);
    EXPECT_EQ(m.StopReason().m_kind, clStopKind::StepLimit);

    for (int i = 0; i < 4; ++i) Step();
    m.EditStops([&](clStops& stops) { stops.RemoveWatchpoint(0); });
    m.BeginRunBack();
    m.RunBackSlice(host, 1);
    // Three steps of history remain when the run back is closed, and that is recorded as a halt
    // without a call to Halt.
    m.EndRunBack(host);
    EXPECT_EQ(m.StopReason().m_kind, clStopKind::Halted);
}

TEST_F(StopReasonTest, StopsCountTheirHitsGoingForwardsOnly) {
    // 0000 ST.B 0xA005, R0; 0003 BUC 0x0000: the store and the breakpoint meet every pass.
    Write(0x0000, {0xBC, 0x05, 0xA0});
    // The displacement FB is -5, counted from the next instruction at 0x0005, which gives 0x0000.
    Write(0x0003, {0xE0, 0xFB});
    ResetQuietly();
    m.SetRecording(true);
    m.ToggleBreakpoint(0x0003);
    m.Run(host);
    m.Run(host);
    EXPECT_EQ(m.Stops().BreakpointHits(0x0003), 2u);

    // Toggling the breakpoint off drops its count too.
    m.ToggleBreakpoint(0x0003);
    EXPECT_EQ(m.Stops().BreakpointHits(0x0003), 0u);
    m.EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA005, 0xA005, clWatchKind::Either}); });
    m.EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA000, 0xA0FF, clWatchKind::Write}); });
    m.EditStops([&](clStops& stops) { stops.AddWatchpoint({0xA006, 0xA006, clWatchKind::Write}); });
    // Each run goes through the branch and one store. That store lies in the first two ranges, so
    // both count it, while 0xA006 is not touched.
    m.Run(host);
    m.Run(host);
    EXPECT_EQ(m.Stops().Watchpoints()[0].m_hits, 2u);
    EXPECT_EQ(m.Stops().Watchpoints()[1].m_hits, 2u);
    EXPECT_EQ(m.Stops().Watchpoints()[2].m_hits, 0u);

    ASSERT_GT(m.RunBack(host), 0);
    EXPECT_EQ(m.Stops().Watchpoints()[0].m_hits, 2u);
    ResetQuietly();
    EXPECT_EQ(m.Stops().Watchpoints()[0].m_hits, 0u);
}

}  // namespace
