// Debug > Step Back and Run Back on the start-up document: the views show what they showed at that
// step, and the commands are enabled only while there is history to go back through.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "simulator/brontium.h"
#include "simulator/mainfrm.h"
#include "simulator/traceview.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// What the trace window and the registers show.
struct HistoryShown {
    QStringList traceLines;
    uint16_t r0, pc;
    uint8_t stored;
    long long instructions;

    bool operator==(const HistoryShown&) const = default;
};

class HistoryCommandsTest : public ::testing::Test {
protected:
    HistoryCommandsTest() {
        EXPECT_TRUE(app.InitInstance());
        doc = app.StartupDocument();
        LoadProgram(*doc, 0x0000,
                    {
                        0x54,              // 0000  ADDQ R0, #1
                        0xBC, 0x40, 0x00,  // 0001  ST.B 0x0040, R0
                        0xE0, 0xFA,        // 0004  BUC 0x0000
                    });
        Frame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Frame()));
        for (QMdiSubWindow* frame : Frame()->MdiArea()->subWindowList()) {
            if (auto* view = qobject_cast<CTraceView*>(frame->widget())) trace = view;
        }
        EXPECT_NE(trace, nullptr);
        EXPECT_EQ(app.ActiveDocument(), doc);
    }

    CMainFrame* Frame() const { return app.MainFrame(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(Frame(), key, modifiers); }
    void StepKey() { Key(Qt::Key_F10); }
    void StepBackKey() { Key(Qt::Key_F10, Qt::ControlModifier); }
    // A run back goes on in the event loop: waits for its end.
    void RunBackKey() {
        Key(Qt::Key_F5, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !doc->IsRunning(); }, 10000));
    }
    bool Enabled(Command command) const { return app.Action(command)->isEnabled(); }

    HistoryShown Now() const {
        HistoryShown shown;
        for (int i = 0; i < trace->m_scroller.m_nofVisibleLines; ++i) shown.traceLines << trace->LineText(i);
        const clSimulator& m = doc->Machine();
        shown.r0 = m.Registers()[REG_R0];
        shown.pc = m.Registers()[REG_PC];
        shown.stored = m.Memory()[0x0040];
        shown.instructions = m.InstructionCount();
        return shown;
    }

    CBrontiumApp app;
    CBrontiumDoc* doc = nullptr;
    CTraceView* trace = nullptr;
};

TEST_F(HistoryCommandsTest, StepBackShowsEachEarlierStepAsItWasShown) {
    EXPECT_FALSE(Enabled(Command::StepBack)) << "a load starts without history";
    EXPECT_FALSE(Enabled(Command::RunBack));
    std::vector<HistoryShown> shown = {Now()};
    for (int i = 0; i < 5; ++i) {
        StepKey();
        shown.push_back(Now());
    }
    ASSERT_EQ(shown.back().stored, 2);
    EXPECT_TRUE(Enabled(Command::StepBack));

    for (int i = 4; i >= 0; --i) {
        StepBackKey();
        EXPECT_EQ(Now(), shown[static_cast<std::size_t>(i)]) << "back to step " << i;
    }
    EXPECT_FALSE(Enabled(Command::StepBack)) << "at the start of the history";
    StepBackKey();
    EXPECT_EQ(Now(), shown.front());

    // Forward again: the same steps.
    for (int i = 0; i < 5; ++i) StepKey();
    EXPECT_EQ(Now(), shown.back());
}

TEST_F(HistoryCommandsTest, RunBackStopsAtTheBreakpointThenAtTheStart) {
    const HistoryShown start = Now();
    TestMachine(*doc).EnableBreakpoint(0x0004, true);
    std::vector<HistoryShown> shown;
    for (int i = 0; i < 7; ++i) {
        StepKey();
        shown.push_back(Now());
    }
    // PC stood on 0x0004 after the 2nd step and again after the 5th.
    RunBackKey();
    EXPECT_EQ(Now(), shown[4]);
    EXPECT_EQ(Frame()->RunStatusText(), "Stopped at breakpoint 0x0004 after going back 2 steps");
    RunBackKey();
    EXPECT_EQ(Now(), shown[1]);
    RunBackKey();
    EXPECT_EQ(Now(), start);
    EXPECT_FALSE(Enabled(Command::RunBack));
}

}  // namespace
