// The Debug menu's breakpoint commands and the loads around them, through the menus and keys: Clear All
// Breakpoints, the count of the stops kept across a load of another file and how long it shows, Toggle
// Breakpoint at the Source window's cursor, Assemble and Load from the menu, and the recent files fed by
// every load.
#include <gtest/gtest.h>

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "simulator/breakpointsview.h"
#include "simulator/brontium.h"
#include "simulator/documentmanager.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/mainfrm.h"
#include "simulator/recentfiles.h"
#include "simulator/sourceeditor.h"
#include "simulator/sourceview.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// start 0x0000 (line 1), loop 0x0003 (line 2), done 0x0006 (line 4).
const QByteArray kBreakpointSource =
    "start:  LD.W    R0, #1\n"
    "loop:   ADDQ    R0, #1\n"
    "        BNE     loop\n"
    "done:   JMP     done\n";
const QByteArray kBreakpointHex = ":03000000F300000A\n:00000001FF\n";

class BreakpointCommands : public ::testing::Test {
protected:
    BreakpointCommands() {
        QSettings().remove("Workspace");
        QSettings().remove("Recent File List");
        EXPECT_TRUE(app.InitInstance());
        app.MainFrame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    }

    clSimulator& M() const { return TestMachine(*app.StartupDocument()); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(app.MainFrame(), key, modifiers);
    }
    QString WriteFile(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return file.fileName();
    }
    CSourceView* Source() const { return app.Documents().SourceWindowOf(*app.StartupDocument()); }
    // The rows of the Breakpoints window, opened with Ctrl+B.
    int BreakpointRows() {
        Key(Qt::Key_B, Qt::ControlModifier);
        auto* view = qobject_cast<CBreakpointsView*>(app.MainFrame()->MdiArea()->activeSubWindow()->widget());
        EXPECT_NE(view, nullptr);
        Settle();
        return view ? view->List()->topLevelItemCount() : -1;
    }
    long SetBreakpoints() const {
        return std::count(M().Breakpoints(), M().Breakpoints() + clSimulator::kMemorySize, 1);
    }

    QTemporaryDir dir;
    CBrontiumApp app;
};

TEST_F(BreakpointCommands, ClearAllBreakpointsRemovesEveryKindOfStop) {
    clSimulator& m = M();
    m.ToggleBreakpoint(0x0010);
    m.ToggleBreakpoint(0x0020);
    m.EnableBreakpoint(0x0020, false);
    m.EditStops([](clStops& stops) {
        stops.AddWatchpoint({0xA005, 0xA005, clWatchKind::Write});
        clConditionalBreakpoint condition;
        condition.m_address = 0x0030;
        ASSERT_EQ(ParseCondition("R0 == 0x10", condition.m_condition), "");
        stops.AddCondition(condition);
    });
    EXPECT_EQ(BreakpointRows(), 4);

    Key(Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(SetBreakpoints(), 0);
    EXPECT_TRUE(m.Stops().DisabledBreakpoints().empty());
    EXPECT_TRUE(m.Stops().Watchpoints().empty());
    EXPECT_TRUE(m.Stops().Conditions().empty());
    EXPECT_FALSE(m.Stops().Armed());
    EXPECT_EQ(BreakpointRows(), 0);
}

TEST_F(BreakpointCommands, ALoadOfAnotherFileCountsTheBreakpointsItKeeps) {
    MessageRecorder messages;
    const QString first = WriteFile("first.hex", kBreakpointHex);
    const QString second = WriteFile("second.hex", kBreakpointHex);
    struct Case {
        std::vector<uint16_t> breakpoints;
        QString path;
        QString message;
    };
    const Case cases[] = {
        {{}, first, "Ready"},
        {{0x0003}, second, "1 breakpoint kept from before the load"},
        {{0x0003, 0x0010, 0x4000}, first, "3 breakpoints kept from before the load"},
        // The same file again: its own breakpoints, nothing to tell.
        {{0x0003, 0x0010}, first, "Ready"},
    };
    for (const Case& c : cases) {
        app.MainFrame()->SetPrompt(QString());
        app.StartupDocument()->OnClearBreakpoints();
        for (uint16_t address : c.breakpoints)
            app.StartupDocument()->Edit(&clSimulator::ToggleBreakpoint, address);
        ASSERT_TRUE(app.Documents().LoadFile(c.path));
        EXPECT_EQ(app.MainFrame()->MessageText(), c.message) << c.path.toStdString();
        EXPECT_EQ(SetBreakpoints(), long(c.breakpoints.size()));
    }
    // The Breakpoints window lists the kept ones.
    EXPECT_EQ(BreakpointRows(), 2);
}

TEST_F(BreakpointCommands, TheLoadNoticeNamesEveryKindAndLastsUntilTheNextCommand) {
    MessageRecorder messages;
    const QString first = WriteFile("first.hex", kBreakpointHex);
    const QString second = WriteFile("second.hex", kBreakpointHex);
    ASSERT_TRUE(app.Documents().LoadFile(first));
    CBrontiumDoc* doc = app.StartupDocument();
    doc->Edit(&clSimulator::ToggleBreakpoint, 0x0003);
    doc->Edit(&clSimulator::EditStops, [](clStops& stops) {
        stops.AddWatchpoint({0xA005, 0xA005, clWatchKind::Write});
        clConditionalBreakpoint condition;
        condition.m_address = 0x0000;
        ASSERT_EQ(ParseCondition("R0 == 0x10", condition.m_condition), "");
        stops.AddCondition(condition);
    });
    ASSERT_TRUE(app.Documents().LoadFile(second));
    EXPECT_EQ(app.MainFrame()->MessageText(),
              "3 stops kept from before the load: 1 breakpoint, 1 watchpoint, 1 condition");
    // The next command, by its key or its button, and the pane is idle again.
    Key(Qt::Key_F10);
    EXPECT_EQ(app.MainFrame()->MessageText(), "Ready");

    app.MainFrame()->ShowMessage("a notice");
    app.Action(Command::Reset)->trigger();
    EXPECT_EQ(app.MainFrame()->MessageText(), "Ready");
    // A command that tells something itself keeps its own text.
    app.MainFrame()->ShowMessage("a notice");
    app.Action(Command::StepOut)->trigger();
    EXPECT_EQ(app.MainFrame()->MessageText(), "Not in a subroutine: there is nothing to step out of");
}

TEST_F(BreakpointCommands, F9TogglesAtTheSourceCursorAndTheMenuAssemblesTheEditedText) {
    ASSERT_TRUE(app.Documents().LoadFile(WriteFile("prog.s", kBreakpointSource)));
    CSourceView* view = Source();
    ASSERT_NE(view, nullptr);
    view->Editor()->setFocus();
    view->Editor()->setTextCursor(QTextCursor(view->Editor()->document()->findBlockByNumber(3)));
    app.Action(Command::ToggleBreakpoint)->trigger();
    EXPECT_EQ(M().Breakpoints()[0x0006], 1);
    Key(Qt::Key_F9);
    EXPECT_EQ(M().Breakpoints()[0x0006], 0);
    Key(Qt::Key_F9);

    // Two bytes more before `done`, assembled from the Debug menu: the breakpoint follows its line.
    QTextCursor(view->Editor()->document()->findBlockByNumber(1)).insertText("        ADD     SP, #2\n");
    app.Action(Command::AssembleAndLoad)->trigger();
    EXPECT_EQ(M().Memory()[0x0003], 0xF6);
    EXPECT_EQ(M().Breakpoints()[0x0006], 0);
    EXPECT_EQ(M().Breakpoints()[0x0008], 1);

    // With another window active the key leaves the source alone.
    app.MainFrame()->MdiArea()->setActiveSubWindow(app.MainFrame()->MdiArea()->subWindowList().first());
    Key(Qt::Key_F9);
    EXPECT_EQ(SetBreakpoints(), 1);
}

TEST_F(BreakpointCommands, EveryLoadFeedsTheRecentFiles) {
    const QString loaded = WriteFile("loaded.hex", kBreakpointHex);
    const QString argument = WriteFile("argument.hex", kBreakpointHex);
    const QString opened = WriteFile("opened.s", kBreakpointSource);
    ASSERT_TRUE(app.Documents().LoadFile(loaded));
    ASSERT_TRUE(app.Documents().LoadProgramArgument({"--x", argument}));
    ASSERT_NE(app.Documents().OpenDocumentFile(opened), nullptr);
    EXPECT_EQ(app.RecentFiles().Files(), (QStringList{opened, argument, loaded}));
}

}  // namespace
