// Step Over (F8), Step Out (Shift+F8) and Run to Cursor (F4) through their keys, and the Call Stack
// window following nested calls, a step back and a double-click on a frame.
#include <gtest/gtest.h>

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "simulator/brontium.h"
#include "simulator/brontiumdisassemblyview.h"
#include "simulator/callstackview.h"
#include "simulator/documentmanager.h"
#include "simulator/hextext.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/mainfrm.h"
#include "simulator/sourceeditor.h"
#include "simulator/sourceview.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// main calls outer, which calls inner; each adds 1 to R1 on its way.
const QByteArray kStepSource =
    "        LD.W    R0, #0x7F00\n"  // 1
    "        MOVE    SP, R0\n"       // 2
    "        CLR     R1\n"           // 3
    "main:   JSR     outer\n"        // 4
    "        ADDQ    R1, #1\n"       // 5
    "done:   JMP     done\n"         // 6
    "outer:  JSR     inner\n"        // 7
    "        ADDQ    R1, #1\n"       // 8
    "        RET\n"                  // 9
    "; the innermost\n"              // 10
    "inner:  ADDQ    R1, #1\n"       // 11
    "        RET\n";                 // 12

class StepCommands : public ::testing::Test {
protected:
    StepCommands() {
        // Removed before InitInstance, so the program does not start with a workspace stored by an
        // earlier run.
        QSettings().remove("Workspace");
        EXPECT_TRUE(app.InitInstance());
        app.MainFrame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
        EXPECT_TRUE(WriteTextFile(dir.filePath("calls.s"), kStepSource));
        EXPECT_TRUE(app.Documents().LoadFile(dir.filePath("calls.s")));
        doc = app.StartupDocument();
    }
    // A test that ends early on a failed ASSERT may leave a run going; it is halted here, before
    // the members are destroyed.
    ~StepCommands() override { doc->OnHalt(); }

    const clSimulator& M() const { return doc->Machine(); }
    // Turns a source line into its address, so the tests need no instruction lengths. A line
    // without an instruction is reported as a failure with its number and gives 0.
    uint16_t Line(int line) const {
        uint16_t address = 0;
        EXPECT_TRUE(M().Symbols().AddressOfLine(line, address)) << line;
        return address;
    }
    uint16_t Pc() const { return M().Registers()[REG_PC]; }
    // A key as the user presses it; a run it starts is waited for.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(app.MainFrame(), key, modifiers);
        ASSERT_TRUE(WaitForRunEnd(*doc));
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Key(Qt::Key_F10);
    }
    QString Pane() const { return app.MainFrame()->RunStatusText(); }
    CSourceView* Source() const { return app.Documents().SourceWindowOf(*doc); }
    // The Call Stack window, opened from the Debug menu.
    CCallStackView* CallStack() {
        app.Action(Command::CallStack)->trigger();
        // Relies on the command making its window the active one; if another kind of window is
        // active the cast gives nullptr.
        return qobject_cast<CCallStackView*>(app.MainFrame()->MdiArea()->activeSubWindow()->widget());
    }
    // One string for each frame, its columns joined by '|', so a whole table can be compared at
    // once.
    QStringList Rows(CCallStackView* view) const {
        QStringList rows;
        QTreeWidget* list = view->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(i)->text(c);
            rows << cells.join('|');
        }
        return rows;
    }

    // Declared first, so it is in place while the constructor loads the program and outlives
    // `app`.
    MessageRecorder messages;
    QTemporaryDir dir;
    CBrontiumApp app;
    CBrontiumDoc* doc = nullptr;
};

TEST_F(StepCommands, StepOverRunsACallUntilItReturnsAndStepsAnythingElse) {
    Key(Qt::Key_F8);  // LD.W: one step
    EXPECT_EQ(Pc(), Line(2));
    Steps(2);
    ASSERT_EQ(Pc(), Line(4));
    Key(Qt::Key_F8);
    EXPECT_EQ(Pc(), Line(5));
    EXPECT_EQ(M().Registers()[REG_R1], 2);
    // The six are JSR outer, JSR inner, then ADDQ and RET in `inner`, and ADDQ and RET in `outer`.
    EXPECT_EQ(Pane(), "Reached 0x" + Hex(Line(5)) + " after 6 instructions");
    EXPECT_TRUE(M().CallStack().empty());
}

TEST_F(StepCommands, StepOverStopsAtABreakpointInsideTheCall) {
    doc->Edit(&clSimulator::ToggleBreakpoint, Line(11));
    Steps(3);
    Key(Qt::Key_F8);
    EXPECT_EQ(Pc(), Line(11));
    EXPECT_TRUE(Pane().startsWith("Stopped at breakpoint ")) << Pane().toStdString();
    EXPECT_TRUE(Pane().endsWith(" (inner) after 2 instructions")) << Pane().toStdString();
    EXPECT_EQ(M().CallStack().size(), 2u);
}

TEST_F(StepCommands, StepOutLeavesOneSubroutineAtATime) {
    // Three steps set things up and two take the calls, which ends at the first line of `inner`.
    Steps(5);
    ASSERT_EQ(Pc(), Line(11));
    Key(Qt::Key_F8, Qt::ShiftModifier);
    // `inner` finishes its ADDQ and RET and stops behind the JSR that called it, still inside
    // `outer`.
    EXPECT_EQ(Pc(), Line(8));
    EXPECT_EQ(M().CallStack().size(), 1u);
    Key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(Pc(), Line(5));
    EXPECT_EQ(M().Registers()[REG_R1], 2);
    EXPECT_TRUE(Pane().startsWith("Reached ")) << Pane().toStdString();

    // Outside every subroutine it says so and does nothing.
    const long long count = M().InstructionCount();
    Key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(Pc(), Line(5));
    EXPECT_EQ(M().InstructionCount(), count);
    EXPECT_EQ(app.MainFrame()->MessageText(), "Not in a subroutine: there is nothing to step out of");
}

TEST_F(StepCommands, RunToCursorRunsToTheCursorsLineOnlyWhereItHoldsAnInstruction) {
    CSourceView* source = Source();
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(app.ActiveView(), source);
    source->Editor()->setFocus();
    source->Editor()->setTextCursor(QTextCursor(source->Editor()->document()->findBlockByNumber(9)));
    EXPECT_FALSE(app.Action(Command::RunToCursor)->isEnabled()) << "a comment";
    Key(Qt::Key_F4);
    EXPECT_EQ(Pc(), Line(1));

    source->Editor()->setTextCursor(QTextCursor(source->Editor()->document()->findBlockByNumber(7)));
    EXPECT_TRUE(app.Action(Command::RunToCursor)->isEnabled());
    Key(Qt::Key_F4);
    EXPECT_EQ(Pc(), Line(8));
    EXPECT_EQ(M().Registers()[REG_R1], 1);
    EXPECT_EQ(source->PcBlock(), 7);

    // With another window active the key does nothing.
    app.MainFrame()->MdiArea()->setActiveSubWindow(app.MainFrame()->MdiArea()->subWindowList().first());
    EXPECT_FALSE(app.Action(Command::RunToCursor)->isEnabled());
}

TEST_F(StepCommands, TheCallStackListsNestedCallsInnermostFirstAndFollowsAStepBack) {
    CCallStackView* view = CallStack();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Rows(view).isEmpty());
    Steps(5);
    // Each row gives the call site, the return address, the stack address and the subroutine
    // entered. SP starts at 7F00 and a call pushes two bytes, so the outer call's return address
    // is at 7EFE and the inner's at 7EFC.
    EXPECT_EQ(
        Rows(view),
        (QStringList{Hex(Line(7)) + " outer|" + Hex(Line(8)) + " outer+3|7EFC|" + Hex(Line(11)) + " inner",
                     Hex(Line(4)) + " main|" + Hex(Line(5)) + " main+3|7EFE|" + Hex(Line(7)) + " outer"}));

    // Takes back JSR inner, then the next one JSR outer, so one frame goes each time. The two
    // steps afterwards make both calls again.
    Key(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(Rows(view).size(), 1);
    Key(Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(Rows(view).isEmpty());
    Steps(2);

    // A double-click on the outer frame shows its call site in the disassembly and the source.
    CSourceView* source = Source();
    ASSERT_NE(source, nullptr);
    QTreeWidget* list = view->List();
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    EXPECT_EQ(source->Editor()->textCursor().blockNumber(), 3);
    int disassemblies = 0;
    for (QMdiSubWindow* frame : app.MainFrame()->MdiArea()->subWindowList()) {
        if (auto* disassembly = qobject_cast<CDisassemblyView*>(frame->widget())) {
            ++disassemblies;
            EXPECT_EQ(M().Listing()[disassembly->m_scroller.m_firstLine].m_address, Line(4));
        }
    }
    // Without a disassembly window the loop above would check nothing and still pass.
    EXPECT_GT(disassemblies, 0);
    EXPECT_TRUE(messages.texts.isEmpty());
}

}  // namespace
