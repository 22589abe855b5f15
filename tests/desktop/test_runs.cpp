// Runs in the event loop: two documents running side by side, Halt of one, what the status bar says,
// modal dialogs and message boxes that suspend runs, and counts past 32 bits.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>

#include "simulator/brontium.h"
#include "simulator/brontiumview.h"
#include "simulator/documentmanager.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/mainfrm.h"
#include "simulator/runstatus.h"
#include "simulator/traceview.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// The start-up document and a second one, each holding a loop that never stops by itself.
class RunsTest : public ::testing::Test {
protected:
    RunsTest() {
        EXPECT_TRUE(app.InitInstance());
        first = app.StartupDocument();
        second = app.Documents().OnFileNew();
        for (CBrontiumDoc* doc : {first, second}) LoadWritingLoop(*doc);
        // The tests work by key presses, and shortcuts act only in the active window.
        Frame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Frame()));
    }
    // The loops never end by themselves, so both runs are halted while the application and its
    // documents still exist; the members are destroyed after this body.
    ~RunsTest() override {
        for (CBrontiumDoc* doc : {first, second}) doc->OnHalt();
    }

    CMainFrame* Frame() const { return app.MainFrame(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(Frame(), key, modifiers); }
    // Makes a window of doc the active one, so that the Debug commands go to doc.
    void Activate(CBrontiumDoc* doc) {
        for (QMdiSubWindow* frame : Frame()->MdiArea()->subWindowList()) {
            // The view class is a second base beside the widget class, so reaching it from a
            // widget pointer takes a dynamic_cast. Windows that hold no such view give null and
            // are passed over.
            auto* view = dynamic_cast<CBrontiumView*>(frame->widget());
            if (view && view->GetDocument() == doc) {
                Frame()->MdiArea()->setActiveSubWindow(frame);
                break;
            }
        }
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_EQ(app.ActiveDocument(), doc);
    }
    // The start-up document's trace window.
    CTraceView* TraceView() const {
        // The list is in order of creation, and the start-up document's windows were made first,
        // so the first trace view found is the one wanted.
        for (QMdiSubWindow* frame : Frame()->MdiArea()->subWindowList())
            if (auto* view = qobject_cast<CTraceView*>(frame->widget())) return view;
        return nullptr;
    }
    bool Enabled(Command command) const { return app.Action(command)->isEnabled(); }
    static long long Count(CBrontiumDoc* doc) { return doc->Machine().InstructionCount(); }

    CBrontiumApp app;
    CBrontiumDoc* first = nullptr;
    CBrontiumDoc* second = nullptr;
};

TEST_F(RunsTest, TwoDocumentsRunSideBySideAndHaltOneAtATime) {
    Activate(first);
    Key(Qt::Key_F5);
    Activate(second);
    Key(Qt::Key_F5);
    ASSERT_TRUE(first->IsRunning());
    ASSERT_TRUE(second->IsRunning());
    // Counts are compared with these starting values, since both loops may already have executed
    // instructions.
    const long long firstAtStart = Count(first), secondAtStart = Count(second);
    // Waits for progress rather than a fixed time: on a busy machine a run may get little of it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Count(first) - firstAtStart > 10000 && Count(second) - secondAtStart > 10000; }, 10000));
    EXPECT_FALSE(Enabled(Command::Run));
    EXPECT_TRUE(Enabled(Command::Halt));

    Key(Qt::Key_F5, Qt::ShiftModifier);  // the second, which is active
    EXPECT_FALSE(second->IsRunning());
    EXPECT_EQ(second->Machine().TraceEntry(0), "HALT");
    EXPECT_TRUE(Enabled(Command::Run));
    EXPECT_FALSE(Enabled(Command::Halt));
    // Taken after the second document has halted, so any growth from here on shows that its halt
    // did not stop the first.
    const long long firstAtHalt = Count(first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Count(first) > firstAtHalt; }, 10000));
    EXPECT_TRUE(first->IsRunning());

    Key(Qt::Key_F5);  // runs again while the first goes on
    EXPECT_TRUE(second->IsRunning());
    Activate(first);
    // The commands follow the active document: Run was disabled for the second, and it is disabled
    // here because the first is still running.
    EXPECT_FALSE(Enabled(Command::Run));
    EXPECT_TRUE(Enabled(Command::Halt));
    Key(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_FALSE(first->IsRunning());
    EXPECT_TRUE(second->IsRunning());
}

TEST_F(RunsTest, TheStatusBarShowsTheSpeedOfTheActiveDocumentsRunThenItsInstructions) {
    Activate(first);
    EXPECT_EQ(Frame()->RunStatusText(), "");
    clSimulatorTestHook::State(TestMachine(*first)).m_instructionCount =
        5'000'000'000LL;  // the count before the run does not matter
    Key(Qt::Key_F5);
    EXPECT_EQ(Frame()->RunStatusText(), "Running");
    // The text has no figure until a speed has been measured, so the test waits for it to change
    // rather than for a fixed time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frame()->RunStatusText() != "Running"; }, 10000));
    const QString running = Frame()->RunStatusText();
    EXPECT_TRUE(running.startsWith("Running: ") && running.endsWith(" instructions/s"))
        << running.toStdString();
    EXPECT_EQ(Frame()->MessageText(), "Ready");

    Activate(second);
    // The second document has not run, so the status is empty although the first is still running.
    EXPECT_EQ(Frame()->RunStatusText(), "");
    Activate(first);
    Key(Qt::Key_F5, Qt::ShiftModifier);
    // Only this run's instructions count: a total of 5,000,001,234 must read as 1,234.
    const long long executed = Count(first) - 5'000'000'000LL;
    EXPECT_EQ(
        Frame()->RunStatusText(),
        QStringLiteral("Halted after %1 instructions").arg(QLocale(QLocale::English).toString(executed)));
    EXPECT_EQ(Frame()->MessageText(), "Ready");
}

TEST_F(RunsTest, HaltEndsARunBackWhereItIsWhileAnotherDocumentKeepsRunning) {
    // Far enough forward that going back takes many slices.
    clSimulator& m = TestMachine(*first);
    // Drives the machine directly, without the event loop, so the history has a known length: one
    // slice of 6,000,000 steps between the begin and the end of a run.
    m.BeginRun();
    m.RunSlice(*first, 6'000'000);
    m.Halt();
    m.EndRun(*first);
    const long long recorded = m.StepsBack();
    ASSERT_EQ(recorded, 6'000'000);
    Activate(second);
    Key(Qt::Key_F5);
    Activate(first);
    Key(Qt::Key_F5, Qt::ControlModifier);
    ASSERT_TRUE(first->IsRunning());
    EXPECT_EQ(Frame()->RunStatusText(), "Running back");
    for (Command command : {Command::Run, Command::Step, Command::StepBack, Command::RunBack})
        EXPECT_FALSE(Enabled(command));
    EXPECT_TRUE(Enabled(Command::Halt));
    const long long secondAtStart = Count(second);
    // Halted as soon as both have moved: on a loaded machine a longer wait could let the run back reach
    // the start of the history first.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m.StepsBack() < recorded && Count(second) > secondAtStart; }, 10000));

    Key(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_FALSE(first->IsRunning());
    // Read after the halt, because the run back may undo more steps between the wait above and the
    // key press. Everything below is derived from this value.
    const long long left = m.StepsBack();
    EXPECT_GT(left, 0) << "halted on the way, not at the start";
    // Where it is: each undone step took its instruction with it, and no "HALT" marks the place.
    EXPECT_EQ(m.InstructionCount(), left);
    EXPECT_NE(m.TraceEntry(0), "HALT");
    EXPECT_EQ(Frame()->RunStatusText(), QStringLiteral("Halted after going back %1 steps")
                                            .arg(QLocale(QLocale::English).toString(recorded - left)));
    EXPECT_TRUE(Enabled(Command::RunBack));
    const long long secondAtHalt = Count(second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Count(second) > secondAtHalt; }, 10000));
    EXPECT_TRUE(second->IsRunning());
}

// A table of states and their texts. A speed of -1 stands for none measured yet, 12345678.4 is
// shown without its fraction, and a count of 1 takes the singular. A run going back shows no
// speed, and its step limit reads as the start of the history.
TEST(RunStatusText, SaysWhatTheRunDoesInShortWords) {
    clStopReason halted, breakpoint, oldest;
    halted.m_kind = clStopKind::Halted;
    breakpoint.m_kind = clStopKind::Breakpoint;
    breakpoint.m_address = 0x0010;
    breakpoint.m_label = "done";
    oldest.m_kind = clStopKind::StepLimit;
    const struct {
        CRunStatus status;
        const char* text;
    } cases[] = {
        {{false, false, -1, 0}, ""},
        {{true, false, -1, 0}, "Running"},
        {{true, false, 12345678.4, 99}, "Running: 12,345,678 instructions/s"},
        {{false, true, 12345678.4, 1}, "Stopped after 1 instruction"},
        {{false, true, -1, 5'000'000'000LL}, "Stopped after 5,000,000,000 instructions"},
        {{false, true, -1, 1, true}, "Went back 1 step"},
        {{false, true, -1, 10'300'000, true}, "Went back 10,300,000 steps"},
        {{true, false, 12345678.4, 99, true}, "Running back"},
        {{false, true, -1, 1234, false, halted}, "Halted after 1,234 instructions"},
        {{false, true, -1, 1, false, breakpoint}, "Stopped at breakpoint 0x0010 (done) after 1 instruction"},
        {{false, true, -1, 2, true, breakpoint},
         "Stopped at breakpoint 0x0010 (done) after going back 2 steps"},
        {{false, true, -1, 1, true, oldest}, "Reached the start of the history after going back 1 step"},
        // While it runs, the last run's cause is not the news.
        {{true, false, -1, 0, false, halted}, "Running"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunStatusText(c.status), c.text);
}

TEST_F(RunsTest, AModalDialogSuspendsEveryRunUntilItCloses) {
    Activate(first);
    Key(Qt::Key_F5);
    Activate(second);
    Key(Qt::Key_F5);
    // Start at -1 so that the checks for 0 fail if the dialog never opened.
    long long firstInDialog = -1, secondInDialog = -1;
    AnswerDialog([&](QWidget* dialog) {
        const long long firstAtOpen = Count(first), secondAtOpen = Count(second);
        // Keeps the event loop turning inside the dialog, so a run that was not suspended would
        // get time to move its count.
        QTest::qWait(50);
        firstInDialog = Count(first) - firstAtOpen;
        secondInDialog = Count(second) - secondAtOpen;
        dialog->close();
    });
    // Returns only once the dialog is closed, so the handler has to be in place beforehand.
    app.Action(Command::About)->trigger();
    EXPECT_EQ(firstInDialog, 0);
    EXPECT_EQ(secondInDialog, 0);
    // Fresh starting values after the dialog: growth beyond them shows that both runs resumed by
    // themselves.
    const long long firstAfter = Count(first), secondAfter = Count(second);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Count(first) > firstAfter && Count(second) > secondAfter; }, 10000));
}

TEST_F(RunsTest, TheViolationMessageOfARunShowsOnceTheRunHasEndedAndTheViewsCaughtUp) {
    // Replaces the first document's loop with a single word store, whose access violation ends the
    // run.
    LoadProgram(*first, 0x0000, {0xB8, 0x00, 0x90});  // 0000  ST.W 0x9000, R0
    CTraceView* trace = TraceView();
    ASSERT_NE(trace, nullptr);
    QString text, title, traceTop;
    // Starts as true so that only the handler, reading the state while the box is open, can make
    // the check below pass.
    bool runningWhileShown = true;
    AnswerDialog([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        runningWhileShown = first->IsRunning();
        // Read while the box is still open, which shows that the trace view was brought up to date
        // before the message appeared.
        traceTop = trace->LineText(0);
        box->button(QMessageBox::Ok)->click();
    });
    Activate(first);
    Key(Qt::Key_F5);
    // The text is filled in by the handler, so waiting for it is waiting for the box.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 5000));
    EXPECT_EQ(text, "Breaking on memory access violation.");
    EXPECT_EQ(title, "Brontium");
    EXPECT_FALSE(runningWhileShown);
    // The word at 0x9000 covers 0x9000 and 0x9001; the newest trace line names the second byte.
    EXPECT_EQ(traceTop, "Access violation : Wr @ 0x9001");
}

TEST_F(RunsTest, TraceNumbersPast32BitsKeepTheirShape) {
    Activate(first);
    // This is 4,886,718,345, which is above 2^32. Cut to 32 bits it would be 591,751,049, so the
    // number at the start of the trace line shows whether the full count was kept.
    clSimulatorTestHook::State(TestMachine(*first)).m_instructionCount = 0x1'2345'6789LL;
    Key(Qt::Key_F10);
    CTraceView* trace = TraceView();
    ASSERT_NE(trace, nullptr);
    EXPECT_TRUE(trace->LineText(0).startsWith(" 4886718345: 0000 : 54")) << trace->LineText(0).toStdString();
}

}  // namespace
