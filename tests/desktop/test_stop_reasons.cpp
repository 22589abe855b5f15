// Why a run stopped, as the status bar's run pane says it after Run, Step, Halt and Run Back from the
// keys until the next step, reset, load or change of the stops clears it, and the trace entry a
// conditional breakpoint's stop leaves.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "simulator/brontium.h"
#include "simulator/machine/cl_program_image.h"
#include "simulator/mainfrm.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// Brings the machine to a stop through the keys and reads back the sentence in the run pane. The
// tests load a short program into the startup document, set its stops through the document's Edit
// and press a run, step or halt key. Runs go on after the key returns, so a test either waits for
// the end or halts the run itself. The tests cover the wording for each cause, what clears it, and
// the trace left by a condition.
class StopReasonsTest : public ::testing::Test {
protected:
    StopReasonsTest() {
        EXPECT_TRUE(app.InitInstance());
        doc = app.StartupDocument();
        Frame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Frame()));
    }
    // The test program loops for ever, so a run left by a failed test has to be halted before the
    // document goes.
    ~StopReasonsTest() override { doc->OnHalt(); }

    CMainFrame* Frame() const { return app.MainFrame(); }
    // Returns without waiting for the run it may start; the halt test needs the run still going
    // when it sends the next key.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(Frame(), key, modifiers); }
    // An empty result from ParseCondition means success. A text it rejects fails here and adds no
    // condition.
    void AddCondition(uint16_t address, const char* text) {
        clConditionalBreakpoint condition;
        condition.m_address = address;
        ASSERT_EQ(ParseCondition(text, condition.m_condition), "");
        doc->Edit(&clSimulator::EditStops, [&condition](clStops& stops) { stops.AddCondition(condition); });
    }

    MessageRecorder messages;
    CBrontiumApp app;
    CBrontiumDoc* doc = nullptr;
};

// One row of the table: how to prepare the document, which keys to press, and the exact text the
// pane must then show.
struct PaneCase {
    const char* name;
    std::function<void(CBrontiumDoc&)> setUp;
    // The keys that run, as the user presses them; each run is waited for.
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    const char* pane;
};

TEST_F(StopReasonsTest, TheRunPaneNamesTheCauseBeforeTheCount) {
    // 0000 ADDQ R0, #1; 0001 ST.W 0xA000, R0; 0004 JMP 0x0000, which loops for ever.
    auto loop = [](CBrontiumDoc& d) { LoadProgram(d, 0x0000, {0x54, 0xB8, 0x00, 0xA0, 0xF3, 0x00, 0x00}); };
    const Qt::KeyboardModifiers none;
    const std::pair run{Qt::Key_F5, none};
    const std::pair step{Qt::Key_F10, none};
    const PaneCase cases[] = {
        {"breakpoint",
         [&](CBrontiumDoc& d) { loop(d), d.Edit(&clSimulator::ToggleBreakpoint, 0x0004); },
         {run},
         "Stopped at breakpoint 0x0004 after 2 instructions"},
        {"watchpoint",
         [&](CBrontiumDoc& d) {
             // ST.W to 0xA000 writes the bytes 0xA000 and 0xA001, so a watch on the second byte
             // alone must catch it. ADDQ and ST.W make the two instructions.
             loop(d);
             d.Edit(&clSimulator::EditStops, [](clStops& s) {
                 s.AddWatchpoint({0xA001, 0xA001, clWatchKind::Write});
             });
         },
         {run},
         "Stopped by watchpoint Wr.B@A001 after 2 instructions"},
        {"condition",
         [&](CBrontiumDoc& d) {
             loop(d);
             // R0 must start at 0 whatever the case before left in it. The condition's address is
             // then reached after 2, 5 and 8 instructions with R0 at 1, 2 and 3.
             d.Edit(&clSimulator::SetRegister, REG_R0, 0);
             AddCondition(0x0004, "R0 == 3");
         },
         {run},
         "Stopped by condition R0 == 3 at 0x0004 after 8 instructions"},
        {"violation",
         [](CBrontiumDoc& d) {
             // The program is a single store to 0x9000, where the access is refused. The store
             // itself is counted, and the count of one takes the singular.
             LoadProgram(d, 0x0000, {0xB8, 0x00, 0x90});
         },
         {run},
         "Access violation Wr.B@9000 after 1 instruction"},
        {"no instruction",
         [&](CBrontiumDoc& d) {
             loop(d);
             // Nothing can be executed at 0x9000, so the run ends at once and its count is 0.
             d.Edit(&clSimulator::SetRegister, REG_PC, 0x9000);
         },
         {run},
         "No instruction at 0x9000 after 0 instructions"},
        {"a step with no instruction",
         [&](CBrontiumDoc& d) {
             loop(d);
             // The same place as in the case before, reached by a single step: the pane must use
             // the same words as for a run.
             d.Edit(&clSimulator::SetRegister, REG_PC, 0x9000);
         },
         {step},
         "No instruction at 0x9000 after 0 instructions"},
        {"back to a breakpoint",
         [&](CBrontiumDoc& d) {
             loop(d);
             // Three steps pass over 0x0001 and end at 0x0000. Going back undoes the JMP to 0x0004
             // and the ST.W to 0x0001, which makes two steps.
             d.Edit(&clSimulator::ToggleBreakpoint, 0x0001);
         },
         {step, step, step, {Qt::Key_F5, Qt::ControlModifier}},
         "Stopped at breakpoint 0x0001 after going back 2 steps"},
        {"back to the start",
         loop,
         {step, step, step, {Qt::Key_F5, Qt::ControlModifier}},
         "Reached the start of the history after going back 3 steps"},
    };
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one document, so earlier stops must go: the watchpoint, for one, would
        // end the condition case at its first store.
        doc->OnClearBreakpoints();
        c.setUp(*doc);
        for (const auto& [key, modifiers] : c.keys) {
            Key(key, modifiers);
            ASSERT_TRUE(WaitForRunEnd(*doc));
        }
        EXPECT_EQ(Frame()->RunStatusText().toStdString(), c.pane);
    }
}

TEST_F(StopReasonsTest, TheNextStepResetLoadStateOrStopChangeClearsTheStop) {
    clProgramImage image;
    // AssembleImage returns the errors it found. The image must outlive the table below, whose
    // load case holds a reference to it.
    ASSERT_TRUE(AssembleImage("start:  JMP start\n", "other.s", image).empty());
    const struct {
        const char* name;
        std::function<void(CBrontiumDoc&)> change;
    } cases[] = {
        {"step", [](CBrontiumDoc& d) { d.OnStep(); }},
        {"step back", [](CBrontiumDoc& d) { d.OnStepBack(); }},
        {"reset", [](CBrontiumDoc& d) { d.OnReset(); }},
        {"load", [&image](CBrontiumDoc& d) { d.Load(image); }},
        {"machine state",
         [](CBrontiumDoc& d) { d.Edit(&clSimulator::RestoreState, d.Machine().CaptureState()); }},
        {"breakpoint", [](CBrontiumDoc& d) { d.Edit(&clSimulator::ToggleBreakpoint, 0x0001); }},
        {"clear stops", [](CBrontiumDoc& d) { d.OnClearBreakpoints(); }},
    };
    // Makes a fresh stop for each case and checks its text, because an empty pane proves a
    // clearing only if it was filled before.
    auto stopAtBreakpoint = [this] {
        // ToggleBreakpoint flips what is there, so a breakpoint left at 0x0004 would be switched
        // off instead of set.
        doc->OnClearBreakpoints();
        LoadProgram(*doc, 0x0000, {0x54, 0xB8, 0x00, 0xA0, 0xF3, 0x00, 0x00});
        doc->Edit(&clSimulator::ToggleBreakpoint, 0x0004);
        Key(Qt::Key_F5);
        ASSERT_TRUE(WaitForRunEnd(*doc));
        ASSERT_EQ(Frame()->RunStatusText(), "Stopped at breakpoint 0x0004 after 2 instructions");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stopAtBreakpoint();
        // The machine state case restores the state it has just captured: even a change to
        // identical values clears the text.
        c.change(*doc);
        EXPECT_EQ(Frame()->RunStatusText(), "");
    }
    // Stats Reset changes neither the machine's place nor its stops: the stop is still told.
    stopAtBreakpoint();
    doc->OnStatsReset();
    EXPECT_EQ(Frame()->RunStatusText(), "Stopped at breakpoint 0x0004 after 2 instructions");
}

TEST_F(StopReasonsTest, HaltSaysHalted) {
    LoadProgram(*doc, 0x0000, {0x54, 0xB8, 0x00, 0xA0, 0xF3, 0x00, 0x00});
    Key(Qt::Key_F5);
    // The loop has no stop set and cannot end by itself. Waiting for over 1000 instructions proves
    // the run is under way and leaves a history to go back through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->Machine().InstructionCount() > 1000; }, 10000));
    Key(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(Frame()->RunStatusText().startsWith("Halted after "))
        << Frame()->RunStatusText().toStdString();
    // Going back halted on the way says so too.
    Key(Qt::Key_F5, Qt::ControlModifier);
    Key(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(Frame()->RunStatusText().startsWith("Halted after going back "))
        << Frame()->RunStatusText().toStdString();
}

TEST_F(StopReasonsTest, AConditionsStopLeavesItsEntryBeforeTheBreakpoint) {
    LoadProgram(*doc, 0x0000, {0x54, 0xB8, 0x00, 0xA0, 0xF3, 0x00, 0x00});
    AddCondition(0x0004, "R0 == 2");
    Key(Qt::Key_F5);
    ASSERT_TRUE(WaitForRunEnd(*doc));
    const clSimulator& m = doc->Machine();
    // Entry 0 is the latest. The condition is recorded first and the general BREAKPOINT entry
    // after it, so the condition's text is found at 1.
    EXPECT_EQ(m.TraceEntry(0), "BREAKPOINT");
    EXPECT_EQ(m.TraceEntry(1), "CONDITION R0 == 2");
}

}  // namespace
