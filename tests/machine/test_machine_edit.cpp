// The edits made between two steps: what each ends or keeps of the history, what it tells the views,
// and the invariants it keeps.
#include <functional>

#include "simulator/machine/cl_simulator_test_hook.h"
#include "tests/machine/machine_fixture.h"

namespace {

// GoogleTest builds a new fixture for every test, so each one starts with its own machine, memory
// and history, and edits made in one test can't reach another.
class EditTest : public MachineTest {
protected:
    // A loop with some recorded steps to go back through.
    EditTest() {
        // The branch offset counts from the instruction after BUC: 0x0003 - 3 = 0x0000. The loop
        // never leaves these three bytes, so the tests can step as often as they like.
        Write(0x0000, {0x54});        // 0000  ADDQ R0, #1
        Write(0x0001, {0xE0, 0xFD});  // 0001  BUC 0x0000
        ResetQuietly();
        // Recording starts after the reset, so the history holds just the ten steps below, five
        // times round the loop.
        m.SetRecording(true);
        for (int i = 0; i < 10; ++i) Step();
    }

    // True only for an enabled breakpoint: a disabled one has a zero byte here and is found
    // through Disabled() instead.
    bool Breakpoint(uint16_t address) const { return m.Breakpoints()[address] != 0; }
    bool Disabled(uint16_t address) const {
        const std::vector<uint16_t>& disabled = m.Stops().DisabledBreakpoints();
        return std::find(disabled.begin(), disabled.end(), address) != disabled.end();
    }
};

TEST_F(EditTest, EachEditEndsTheHistoryOrNotAndSaysWhatChanged) {
    struct Case {
        const char* what;
        std::function<clChangeHint(clSimulator&)> edit;
        // When false, the edit must leave the number of steps that can be undone exactly as it
        // was.
        bool endsHistory;
        bool registers, breakpoints, controls;
        // Counts bytes, not edits: a word poke reports 2.
        int writes;
    };
    // Changes to registers or memory end the history; changes to stops and inputs keep it. A
    // rejected joystick position must report nothing at all.
    const Case cases[] = {
        {"register", [](clSimulator& s) { return s.SetRegister(REG_R2, 0x1234); }, true, true, false, false,
         0},
        {"flag", [](clSimulator& s) { return s.SetFlag(3, true); }, true, true, false, false, 0},
        {"byte", [](clSimulator& s) { return s.PokeByte(0x9000, 0x12); }, true, false, false, false, 1},
        {"word", [](clSimulator& s) { return s.PokeWord(0x2000, 0x1234); }, true, false, false, false, 2},
        {"vector base", [](clSimulator& s) { return s.SetVectorBase(0xFFF0); }, true, true, false, false, 0},
        {"breakpoint", [](clSimulator& s) { return s.ToggleBreakpoint(0x0001); }, false, false, true, false,
         0},
        {"clear breakpoints", [](clSimulator& s) { return s.ClearBreakpoints(); }, false, false, true, false,
         0},
        {"watchpoint",
         [](clSimulator& s) {
             // Watchpoints have no flag of their own in the hint; they are reported as a
             // breakpoint change.
             return s.EditStops([](clStops& stops) { stops.AddWatchpoint({0x40, 0x40}); });
         },
         false, false, true, false, 0},
        {"break on access", [](clSimulator& s) { return s.SetBreakOnAccess(true, false); }, false, false,
         false, true, 0},
        {"joystick", [](clSimulator& s) { return s.SelectJoystick(2); }, false, false, false, true, 0},
        {"switch", [](clSimulator& s) { return s.ToggleSwitch(5); }, false, false, false, true, 0},
        {"joystick out of range", [](clSimulator& s) { return s.SelectJoystick(5); }, false, false, false,
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have emptied the history, so each case records new steps first;
        // otherwise the check for an ended history would pass without proving anything.
        for (int i = 0; i < 3; ++i) Step();
        const long long before = m.StepsBack();
        ASSERT_GT(before, 0);
        // Stepping may have sent hints to the host; clearing them leaves only what the edit itself
        // would send.
        host.m_hints.clear();
        const clChangeHint hint = c.edit(m);
        EXPECT_EQ(m.StepsBack(), c.endsHistory ? 0 : before);
        EXPECT_EQ(hint.m_registersChanged, c.registers);
        EXPECT_EQ(hint.m_breakpointsChanged, c.breakpoints);
        EXPECT_EQ(hint.m_controlsChanged, c.controls);
        EXPECT_EQ(hint.m_nWrites, c.writes);
        // No edit moves the views that follow PC.
        EXPECT_FALSE(hint.m_pcChanged);
        // Nothing tells the host behind its owner's back.
        EXPECT_TRUE(host.m_hints.empty());
    }
}

TEST_F(EditTest, ValuesLandWhereTheStepsReadThem) {
    // Words are stored low byte first: 0xEF goes to 0xFFFF and 0xBE to the next address, which
    // wraps to 0x0000.
    m.PokeWord(0xFFFF, 0xBEEF);
    EXPECT_EQ(m.Memory()[0xFFFF], 0xEF);
    EXPECT_EQ(m.Memory()[0x0000], 0xBE) << "the high byte wraps round to 0x0000";
    // The hint must name the wrapped address too, low byte first, or a view of 0x0000 would miss
    // the change.
    const clChangeHint hint = m.PokeWord(0xFFFF, 0xBEEF);
    EXPECT_EQ(hint.m_writes[0], 0xFFFF);
    EXPECT_EQ(hint.m_writes[1], 0x0000);

    clSimulatorTestHook::State(m).m_registers[REG_PS] = 0x00F0;
    m.SetFlag(0, true);
    m.SetFlag(7, false);
    // Flags are numbered from the lowest bit: 0xF0 with bit 0 set is 0xF1, and clearing bit 7
    // (0x80) leaves 0x71.
    EXPECT_EQ(m.Registers()[REG_PS], 0x0071);

    // The vector base is a register that leaves its mark in the trace, whichever way it is set.
    m.SetVectorBase(0xFFF0);
    // Entry 0 is the newest in the trace.
    EXPECT_EQ(m.TraceEntry(0), "SET VECTOR BASE 0xFFF0");
    m.SetRegister(REG_VBASE, 0x0000);
    EXPECT_EQ(m.Registers()[REG_VBASE], 0x0000);
    EXPECT_EQ(m.TraceEntry(0), "SET VECTOR BASE 0x0000");
}

TEST_F(EditTest, BreakpointBytesAndTheDisabledListChangeAsOne) {
    m.ToggleBreakpoint(0x0010);
    m.EnableBreakpoint(0x0020, true);
    // Disabling clears the byte but keeps the address in the disabled list, so the breakpoint can
    // be enabled again later.
    m.EnableBreakpoint(0x0020, false);
    EXPECT_TRUE(Breakpoint(0x0010));
    EXPECT_FALSE(Breakpoint(0x0020));
    EXPECT_TRUE(Disabled(0x0020));

    // Toggling a disabled breakpoint enables it; toggling it again removes it altogether.
    m.ToggleBreakpoint(0x0020);
    EXPECT_TRUE(Breakpoint(0x0020));
    EXPECT_FALSE(Disabled(0x0020));
    m.ToggleBreakpoint(0x0020);
    EXPECT_FALSE(Breakpoint(0x0020));
    EXPECT_FALSE(Disabled(0x0020));

    m.EnableBreakpoint(0x0030, false);
    m.RemoveBreakpoint(0x0030);
    EXPECT_FALSE(Disabled(0x0030));

    m.EnableBreakpoint(0x0040, false);
    // 0x0010 has stayed enabled since the start of the test, so this clears an enabled breakpoint
    // as well as the list.
    m.ClearBreakpoints();
    EXPECT_FALSE(Breakpoint(0x0010));
    EXPECT_TRUE(m.Stops().DisabledBreakpoints().empty());
}

}  // namespace
