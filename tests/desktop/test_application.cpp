// The whole program on the offscreen platform: start-up layout, menus, keys, runs and halts, closing
// during a run, Open, Save and Load.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "simulator/breakpointsview.h"
#include "simulator/brontium.h"
#include "simulator/brontiumdisassemblyview.h"
#include "simulator/childfrmnonclose.h"
#include "simulator/dataview.h"
#include "simulator/doctemplate.h"
#include "simulator/documentmanager.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/mainfrm.h"
#include "simulator/recentfiles.h"
#include "simulator/registersview.h"
#include "simulator/traceexport.h"
#include "simulator/viewoptions.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// Each test starts the whole program anew and drives it through key clicks and command actions.
// Doc() dereferences the start-up document, so it must not be called once the program has closed
// its documents, when StartupDocument() returns null.
class ApplicationTest : public ::testing::Test {
protected:
    // The settings are removed before InitInstance because start-up would otherwise find the
    // window layout and file list of an earlier test.
    ApplicationTest() {
        // A first start: no workspace or recent files kept from an earlier test.
        QSettings().remove("Workspace");
        QSettings().remove("Recent File List");
        EXPECT_TRUE(app.InitInstance());
        Frame()->activateWindow();
        // Qt matches shortcuts in the active window, so the key clicks of the tests would have no
        // effect before the main window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(Frame()));
    }

    CMainFrame* Frame() const { return app.MainFrame(); }
    QList<QMdiSubWindow*> Frames() const { return Frame()->MdiArea()->subWindowList(); }
    CBrontiumDoc& Doc() const { return *app.StartupDocument(); }
    clSimulator& M() const { return TestMachine(Doc()); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(Frame(), key, modifiers); }

    // A tight loop at 0x0000 that writes internal RAM, as the benchmark runs.
    void LoadLoop() { LoadWritingLoop(Doc()); }

    // Starts a run of the active document with F5; `during` runs once from the event loop, between two
    // slices of the run, after `afterMs`. Returns when the run has ended.
    void RunWith(int afterMs, std::function<void()> during) {
        // Taken before the key goes out, because `during` may activate or close windows and so
        // change which document is active.
        CBrontiumDoc* doc = app.ActiveDocument();
        // Armed before F5, so the delay counts from just before the run starts. With the main
        // window as context the call is dropped should that window be destroyed first.
        QTimer::singleShot(afterMs, Frame(), during);
        Key(Qt::Key_F5);
        EXPECT_TRUE(WaitForRunEnd(*doc));
    }

    // The local QFile is closed and flushed when the function returns, so the caller can open the
    // path at once.
    QString WriteFile(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Declared before app and therefore destroyed after it, so the folder outlasts the program
    // that has files in it.
    QTemporaryDir dir;
    CBrontiumApp app;
};

TEST_F(ApplicationTest, StartsWithSevenWindowsAndTheDisassemblyOnTopAt150) {
    QStringList captions;
    // The list is in order of creation, not of stacking. Other tests rely on this when they take
    // Frames().first() for the disassembly window.
    for (QMdiSubWindow* frame : Frames()) captions << frame->windowTitle();
    EXPECT_EQ(captions, (QStringList{"Disassembly", "RAM LEDs", "Registers", "Peripherals",
                                     "External RAM data", "Internal RAM data", "Trace Log"}));
    QMdiSubWindow* disassembly = Frames().first();
    EXPECT_EQ(disassembly->pos(), QPoint(150, 150));
    // Sized like every start-up frame although it was made before the main window first showed.
    const QSize room = Frame()->MdiArea()->size();
    EXPECT_GE(disassembly->width(), room.width() / 2);
    EXPECT_GE(disassembly->height(), room.height() / 2);
    // Stacking order runs from bottom to top, so the last entry is the window in front.
    EXPECT_EQ(Frame()->MdiArea()->subWindowList(QMdiArea::StackingOrder).last(), disassembly);
    EXPECT_EQ(Frame()->MdiArea()->currentSubWindow(), disassembly);
    for (QMdiSubWindow* frame : Frames())
        EXPECT_EQ(qobject_cast<CChildFrameNonClose*>(frame) != nullptr,
                  frame->windowTitle() == "Registers" || frame->windowTitle() == "Peripherals");
    for (QMdiSubWindow* frame : Frames()) {
        // A view is a widget and a CBrontiumView by separate bases, so it takes a dynamic_cast to
        // get from the frame's widget to the document.
        auto* view = dynamic_cast<CBrontiumView*>(frame->widget());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetDocument(), &Doc());
    }
    EXPECT_EQ(Frame()->MessageText(), "Ready");
}

TEST_F(ApplicationTest, RegistersAndPeripheralsCannotBeClosedTheOthersCan) {
    for (QMdiSubWindow* frame : Frames()) {
        const bool nonClosable = frame->windowTitle() == "Registers" || frame->windowTitle() == "Peripherals";
        // No close button (the title bar draws it with the system-menu hint), no Close in the window menu.
        EXPECT_EQ(frame->windowFlags().testFlag(Qt::WindowSystemMenuHint), !nonClosable);
        // Found by the Close shortcut rather than by the item's text, which Qt translates.
        bool menuCloses = false;
        for (QAction* action : frame->systemMenu()->actions())
            menuCloses |= action->shortcut() == QKeySequence(QKeySequence::Close);
        EXPECT_EQ(menuCloses, !nonClosable);
        EXPECT_EQ(frame->close(), !nonClosable) << frame->windowTitle().toStdString();
    }
    QApplication::processEvents();
    // processEvents alone doesn't carry out deferred deletions, so they are sent explicitly.
    // Without this the closed frames could still be counted below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Seven start-up windows less the five that agreed to close.
    EXPECT_EQ(Frames().size(), 2);
    // The start-up document lives on with its two windows, and the Window menu opens more.
    app.Action(Command::NewTrace)->trigger();
    EXPECT_EQ(Frames().size(), 3);
}

TEST_F(ApplicationTest, MenusCarryEveryItemSeparatorAndKey) {
    // Lists a menu as the user would see it: hidden actions are left out and a separator becomes
    // "-". The key after a tab is part of the text, so a changed key in the text fails the test as
    // well.
    auto texts = [](QMenu* menu) {
        QStringList items;
        for (QAction* action : menu->actions())
            if (action->isVisible()) items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return items;
    };
    const QList<QAction*> bar = Frame()->menuBar()->actions();
    // An assertion rather than an expectation, because the menus are then reached by index.
    ASSERT_EQ(bar.size(), 5);
    EXPECT_EQ(texts(bar[0]->menu()),
              (QStringList{"&Load", "&Open...\tCtrl+O", "Open Machine State...", "-", "Save Source",
                           "Save Source As...\tCtrl+Shift+S", "Save Memory Image...", "Save Machine State...",
                           "Save Trace...", "-", "Recent File", "-", "E&xit"}));
    EXPECT_EQ(texts(bar[1]->menu()), (QStringList{"Run\tF5",
                                                  "Step\tF10",
                                                  "Halt\tShift+F5",
                                                  "Run Speed",
                                                  "-",
                                                  "Step Over\tF8",
                                                  "Step Out\tShift+F8",
                                                  "Run to Cursor\tF4",
                                                  "-",
                                                  "Step Back\tCtrl+F10",
                                                  "Run Back\tCtrl+F5",
                                                  "-",
                                                  "Reset",
                                                  "-",
                                                  "Stats Reset",
                                                  "Stats Save...",
                                                  "Profile",
                                                  "-",
                                                  "Breakpoints...\tCtrl+B",
                                                  "Toggle Breakpoint\tF9",
                                                  "Clear All Breakpoints\tCtrl+Shift+F9",
                                                  "Call Stack",
                                                  "-",
                                                  "Copy Trace",
                                                  "-",
                                                  "Assemble and Load\tF7"}));
    EXPECT_EQ(texts(bar[2]->menu()),
              (QStringList{"Toolbar", "Highlight Changes", "Follow During Runs", "-", "Theme",
                           "Zoom In\tCtrl++", "Zoom Out\tCtrl+-", "Actual Size\tCtrl+0"}));
    EXPECT_EQ(texts(bar[3]->menu()), (QStringList{"New Disassembly", "New Int Ram", "New Ext RAM", "New LEDs",
                                                  "New Trace", "Source", "Profile", "Memory Heat Map", "-",
                                                  "&Cascade", "&Tile", "&Arrange Icons", "Reset Layout"}));
    EXPECT_EQ(texts(bar[4]->menu()),
              (QStringList{"&Manual\tF1", "&Keyboard Shortcuts", "-", "&About Brontium..."}));
    // The shortcuts proper are checked apart from the menu texts, as a text can show a key that
    // its action doesn't carry. Ctrl+N, Ctrl+S and Ctrl+P appear in none of the menu texts above.
    const std::pair<Command, QKeySequence> keys[] = {
        {Command::FileNew, QKeySequence("Ctrl+N")},
        {Command::FileOpen, QKeySequence("Ctrl+O")},
        {Command::FileSave, QKeySequence("Ctrl+S")},
        {Command::FilePrint, QKeySequence("Ctrl+P")},
        {Command::Run, QKeySequence("F5")},
        {Command::Step, QKeySequence("F10")},
        {Command::Halt, QKeySequence("Shift+F5")},
        {Command::StepBack, QKeySequence("Ctrl+F10")},
        {Command::RunBack, QKeySequence("Ctrl+F5")},
        {Command::SaveSourceAs, QKeySequence("Ctrl+Shift+S")},
        {Command::ToggleBreakpoint, QKeySequence("F9")},
        {Command::ClearBreakpoints, QKeySequence("Ctrl+Shift+F9")},
        // The source window's own action carries F7.
        {Command::AssembleAndLoad, QKeySequence()},
    };
    // An empty sequence is compared like the others. If two enabled actions shared F7 in one
    // context, Qt would report the key as ambiguous and trigger neither.
    for (auto [command, key] : keys) EXPECT_EQ(app.Action(command)->shortcut(), key);
}

TEST_F(ApplicationTest, CtrlBOpensOneBreakpointsWindowOfTheActiveDocument) {
    // Counts the breakpoints windows of the start-up document, so a second one opened by mistake
    // shows up as 2.
    auto breakpointsFrames = [this] {
        int n = 0;
        for (QMdiSubWindow* frame : Frames()) {
            auto* view = qobject_cast<CBreakpointsView*>(frame->widget());
            if (view && view->GetDocument() == &Doc()) ++n;
        }
        return n;
    };
    // Set before the window opens, so the list has one row to show from the start.
    M().EnableBreakpoint(0x0010, true);
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(breakpointsFrames(), 1);
    auto* view = qobject_cast<CBreakpointsView*>(Frame()->MdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->List()->topLevelItemCount(), 1);
    EXPECT_EQ(view->List()->topLevelItem(0)->text(1), "0010");
    // Again from another window: the same window comes to the front.
    Frame()->MdiArea()->setActiveSubWindow(Frames().first());
    app.Action(Command::Breakpoints)->trigger();
    EXPECT_EQ(breakpointsFrames(), 1);
    // The same view pointer proves that the existing window was activated, not replaced by a new
    // one.
    EXPECT_EQ(Frame()->MdiArea()->activeSubWindow()->widget(), view);
}

TEST_F(ApplicationTest, TheMessagePaneShowsTheHighlightedCommandsPromptElseReady) {
    // Sends the main window the same status tip event that highlighting the menu item would,
    // without opening a menu.
    app.Action(Command::WindowTile)->showStatusText(Frame());
    EXPECT_EQ(Frame()->MessageText(), "Arrange windows as non-overlapping tiles");
    // An empty prompt stands for nothing highlighted, which brings back the resting text.
    Frame()->SetPrompt(QString());
    EXPECT_EQ(Frame()->MessageText(), "Ready");
    // Offscreen there are no keyboard indicators to show.
    for (int pane = 0; pane < 3; ++pane) EXPECT_EQ(Frame()->LockText(pane), "");
}

TEST_F(ApplicationTest, ViewFollowDuringRunsShowsItsTick) {
    QAction* follow = app.Action(Command::FollowDuringRuns);
    const bool before = CViewOptions::FollowDuringRuns();
    // The option is shared state that outlives the test, so it is switched twice: the first round
    // expects the opposite of `before`, the second `before` again, and later tests find it as it
    // was.
    for (int i = 0; i < 2; ++i) {
        follow->trigger();
        // The tick is brought up to date by this call, so it must come before the tick is read.
        app.Commands().UpdateCommandStates();
        EXPECT_TRUE(follow->isCheckable());
        EXPECT_EQ(follow->isChecked(), CViewOptions::FollowDuringRuns());
        EXPECT_EQ(CViewOptions::FollowDuringRuns(), i == 0 ? !before : before);
    }
}

TEST_F(ApplicationTest, F10StepsAndTheDisassemblyFollows) {
    // No bytes are given, and each of the three steps moves on by one address, so the program
    // counter and the first line shown both end at 3.
    LoadProgram(Doc(), 0x0000, {});
    Key(Qt::Key_F10);
    Key(Qt::Key_F10);
    Key(Qt::Key_F10);
    EXPECT_EQ(M().InstructionCount(), 3);
    EXPECT_EQ(M().Registers()[REG_PC], 3);
    auto* view = dynamic_cast<CDisassemblyView*>(Frames().first()->widget());
    EXPECT_EQ(view->m_scroller.m_firstLine, 3);
}

TEST_F(ApplicationTest, F5RunsShiftF5HaltsAndOtherDebugCommandsAreInertMeanwhile) {
    LoadLoop();
    // The starting values are the opposite of what is expected, and the two counts differ, so the
    // checks below fail if the lambda doesn't get to run.
    int countBefore = -1, countAfter = -2;
    bool runEnabled = true, stepEnabled = true, resetEnabled = true, haltEnabled = false, loadEnabled = false;
    QElapsedTimer sinceHalt;
    RunWith(0, [&] {
        // Well into the run, however busy the machine is.
        EXPECT_TRUE(QTest::qWaitFor([&] { return M().InstructionCount() > 1000; }, 10000));
        runEnabled = app.Action(Command::Run)->isEnabled();
        stepEnabled = app.Action(Command::Step)->isEnabled();
        resetEnabled = app.Action(Command::Reset)->isEnabled();
        haltEnabled = app.Action(Command::Halt)->isEnabled();
        loadEnabled = app.Action(Command::Load)->isEnabled();
        // Inside the dispatch no step runs, so any change of the count comes from these commands.
        countBefore = M().InstructionCount();
        Key(Qt::Key_F10);
        Key(Qt::Key_F5);
        app.Action(Command::Reset)->trigger();
        countAfter = M().InstructionCount();
        sinceHalt.start();
        Key(Qt::Key_F5, Qt::ShiftModifier);
    });
    // Read after RunWith has returned, so the time covers the halt key, the end of the run and the
    // way back out of the wait.
    const qint64 haltMs = sinceHalt.elapsed();
    EXPECT_FALSE(M().Running());
    EXPECT_LT(haltMs, 100);
    EXPECT_FALSE(runEnabled);
    EXPECT_FALSE(stepEnabled);
    EXPECT_FALSE(resetEnabled);
    EXPECT_TRUE(haltEnabled);
    EXPECT_TRUE(loadEnabled);
    EXPECT_GT(countBefore, 1000);
    EXPECT_EQ(countAfter, countBefore);
    EXPECT_EQ(M().TraceEntry(0), "HALT");
    EXPECT_TRUE(app.Action(Command::Run)->isEnabled());
    EXPECT_FALSE(app.Action(Command::Halt)->isEnabled());

    // Halt with nothing running does nothing.
    const int entries = static_cast<int>(M().TraceTotal());
    Key(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(M().TraceTotal(), entries);
}

TEST_F(ApplicationTest, TheRegistersViewRepaintsDuringARun) {
    LoadLoop();
    QWidget* registers = nullptr;
    for (QMdiSubWindow* frame : Frames())
        if (auto* view = qobject_cast<CRegistersView*>(frame->widget())) registers = view->viewport();
    // The viewport is watched and not the view, since a scroll area's paint events go to its
    // viewport.
    ASSERT_NE(registers, nullptr);
    // The viewport's grandparent is the MDI frame. It is raised because a window fully covered by
    // others would get no paint events to count.
    registers->parentWidget()->parentWidget()->raise();

    // Counts paint events and returns false, so that the view still receives them and paints as
    // usual.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    registers->installEventFilter(&counter);
    int paintsDuringRun = 0;
    RunWith(200, [&] {
        // Sampled while the run is still on; the repaint that follows a halt must not count
        // towards the three.
        paintsDuringRun = counter.paints;
        M().Halt();
    });
    EXPECT_GE(paintsDuringRun, 3);
}

TEST_F(ApplicationTest, ClosingTheProgramDuringARunEndsTheRunAndClosesAtOnce) {
    LoadLoop();
    // The new document's window becomes the active one, so the first F5 runs this document.
    // Activating the start-up window then lets RunWith start the other, and both run at the same
    // time.
    CBrontiumDoc* second = app.Documents().OnFileNew();
    LoadProgram(*second, 0x0000, {0xF3, 0x00, 0x00});  // 0000  JMP 0x0000
    Key(Qt::Key_F5);
    Frame()->MdiArea()->setActiveSubWindow(Frames().first());
    // These become null by themselves when the documents are deleted. The lambda uses `first`
    // instead of Doc() because the start-up document may no longer be reachable through the
    // program after the close.
    QPointer<CBrontiumDoc> first(&Doc()), other(second);
    bool closedAtOnce = false, firstRunning = true, secondRunning = true;
    std::string firstEntry;
    RunWith(30, [&] {
        closedAtOnce = Frame()->close();
        // Read straight after close() and before control is back in the event loop, so the runs
        // must have been ended by the closing itself and not by a later slice.
        firstRunning = first->IsRunning();
        secondRunning = other->IsRunning();
        firstEntry = first->Machine().TraceEntry(0);
    });
    EXPECT_TRUE(closedAtOnce);
    EXPECT_FALSE(firstRunning);
    EXPECT_FALSE(secondRunning);
    EXPECT_EQ(firstEntry, "HALT");
    EXPECT_FALSE(Frame()->isVisible());
    // The documents go once their frames have; nothing runs or repaints after that.
    QTest::qWait(50);
    // Sent after the wait, so that documents marked for deletion while the frames went away are
    // really gone before the pointers are tested.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(app.StartupDocument(), nullptr);
}

TEST_F(ApplicationTest, ClosingWindowsDuringARunLeavesItRunning) {
    LoadLoop();
    Key(Qt::Key_F5);
    QTest::qWait(20);
    // Frames() returns its own copy of the list, so closing windows doesn't disturb the loop.
    for (QMdiSubWindow* frame : Frames()) {
        if (qobject_cast<CChildFrameNonClose*>(frame)) continue;
        EXPECT_TRUE(frame->close()) << frame->windowTitle().toStdString();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frames().size(), 2);
    const long long count = M().InstructionCount();
    // A further rise in the count shows that the machine still executes; the running flag alone
    // could be stale. The wait ends as soon as the count moves, and 10 seconds is merely the
    // limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return M().InstructionCount() > count; }, 10000));
    EXPECT_TRUE(Doc().IsRunning());
    Key(Qt::Key_F5, Qt::ShiftModifier);
    // The key must have ended the run by the time the click returns, as no events are processed in
    // between.
    EXPECT_FALSE(Doc().IsRunning());
    EXPECT_EQ(M().TraceEntry(0), "HALT");
}

TEST_F(ApplicationTest, ADocumentWhoseLastWindowClosesDuringItsRunEndsItAndGoes) {
    LoadLoop();
    CBrontiumDoc* second = app.Documents().OnFileNew();
    // Tells later whether the document has been deleted, which the plain pointer cannot.
    QPointer<CBrontiumDoc> alive(second);
    LoadProgram(*second, 0x0000, {0xF3, 0x00, 0x00});  // 0000  JMP 0x0000
    QMdiSubWindow* window = Frame()->MdiArea()->currentSubWindow();
    ASSERT_EQ(dynamic_cast<CBrontiumView*>(window->widget())->GetDocument(), second);
    // The start-up document is started first and the second is then made active again, because
    // RunWith starts and waits for whichever document is active.
    Frame()->MdiArea()->setActiveSubWindow(Frames().first());
    Key(Qt::Key_F5);  // the start-up document runs too
    Frame()->MdiArea()->setActiveSubWindow(window);
    std::string entryAtEnd;
    // The document goes after its run, so its newest trace entry is copied while it is still
    // alive. Each signal overwrites the copy, which leaves the entry at the last change.
    QObject::connect(second, &CBrontiumDoc::runningChanged,
                     [&] { entryAtEnd = second->Machine().TraceEntry(0); });
    RunWith(0, [&] {
        // Lets the run get going before its sole window closes.
        QTest::qWait(30);
        window->close();
    });
    EXPECT_EQ(entryAtEnd, "HALT");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
    // The second document's window is gone and the seven of the start-up document remain.
    EXPECT_EQ(Frames().size(), 7);
    EXPECT_TRUE(Doc().IsRunning());
    // Ends the start-up document's run before the fixture is torn down.
    Key(Qt::Key_F5, Qt::ShiftModifier);
}

TEST_F(ApplicationTest, TheWindowMenuOpensViewsOfTheStartupDocument) {
    CBrontiumDoc* second = app.Documents().OnFileNew();
    // The new document must be the active one, or the test couldn't tell the start-up document
    // from the active document as the target of the menu.
    ASSERT_EQ(app.ActiveDocument(), second);
    app.Action(Command::NewIntRam)->trigger();
    auto* data = dynamic_cast<CDataView*>(Frame()->MdiArea()->currentSubWindow()->widget());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDocument(), &Doc());
    EXPECT_EQ(Frame()->MdiArea()->currentSubWindow()->windowTitle(), "Internal RAM data");
    // The window covers 256 bytes from 0xA000, that is 0xA000 to 0xA0FF.
    EXPECT_EQ(data->m_baseAddress, 0xA000);
    EXPECT_EQ(data->m_size, 256);
    app.Action(Command::NewDisassembly)->trigger();
    EXPECT_EQ(app.ActiveDocument(), &Doc());
    EXPECT_EQ(Frame()->MdiArea()->currentSubWindow()->windowTitle(), "Disassembly");
}

TEST_F(ApplicationTest, LoadWritesTheStartupMachineAndResetsIt) {
    // A second document, active and with only a disassembly window, is left alone.
    CBrontiumDoc* second = app.Documents().OnFileNew();
    EXPECT_EQ(Frames().size(), 8);
    // Kept for comparison after the load, which must leave this document's memory as it was.
    const uint8_t secondFirstByte = second->Machine().Memory()[0x0000];
    // A program counter away from zero makes the reset visible: it has to be 0x0000 again after
    // the load.
    clSimulatorTestHook::State(M()).m_registers[REG_PC] = 0x1234;
    // Two data records and the end record. The first puts F3 00 00 at 0x0000, with checksum 0x0A
    // because 0x03 + 0xF3 = 0xF6 and 0x100 - 0xF6 = 0x0A. The second puts 54 55 at 0x0010, so
    // 0x0011 holds 0x55.
    const QString path = WriteFile("prog.hex", ":03000000F300000A\n:02001000545545\n:00000001FF\n");
    MessageRecorder messages;
    EXPECT_TRUE(app.Documents().LoadFile(path));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(M().Memory()[0x0000], 0xF3);
    EXPECT_EQ(M().Memory()[0x0011], 0x55);
    EXPECT_EQ(M().Registers()[REG_PC], 0x0000);
    EXPECT_EQ(M().TraceEntry(0), "RESET");
    EXPECT_EQ(second->Machine().Memory()[0x0000], secondFirstByte);
}

TEST_F(ApplicationTest, OpenMakesADocumentOnlyOfAFileThatLoadsToItsEnd) {
    MessageRecorder messages;
    // The data record is valid by itself; what is wrong is that the file stops without an end
    // record.
    const QString broken = WriteFile("broken.hex", ":03000000F300000A\n");
    EXPECT_EQ(app.Documents().OpenDocumentFile(broken), nullptr);
    EXPECT_EQ(messages.texts, QStringList{"Error in, or end of, file before finding end record."});
    EXPECT_EQ(Frames().size(), 7);
    // A file that failed to open must not be offered again in the recent files.
    EXPECT_TRUE(app.RecentFiles().Files().isEmpty());

    const QString good = WriteFile("good.hex", ":03000000F300000A\n:00000001FF\n");
    CBrontiumDoc* doc = app.Documents().OpenDocumentFile(good);
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(doc, &Doc());
    EXPECT_EQ(doc->Machine().Memory()[0x0000], 0xF3);
    EXPECT_EQ(Frames().size(), 8);
    EXPECT_EQ(app.ActiveDocument(), doc);
    EXPECT_EQ(app.RecentFiles().Files(), QStringList{good});
}

TEST_F(ApplicationTest, SaveWritesTheWholeMemoryAsHexThatOpensAgain) {
    // The first and last addresses are marked to prove that the image spans the whole memory.
    clSimulatorTestHook::Memory(M())[0x0000] = 0x12;
    clSimulatorTestHook::Memory(M())[0xFFFF] = 0x34;
    clSimulatorTestHook::Memory(M())[0xA010] = 0x56;
    const QString path = dir.filePath("image.hex");
    ASSERT_TRUE(app.Documents().SaveDocumentFile(Doc(), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // 65536 bytes at 16 to a record make 4096 records. The end record and the empty piece behind
    // the last newline add two.
    ASSERT_EQ(lines.size(), 4096 + 2);
    // 10 is the byte count in hex, 0000 the address, 00 the record type for data, and 12 the byte
    // set above.
    EXPECT_TRUE(lines[0].startsWith(":1000000012"));
    EXPECT_EQ(lines[4096], ":00000001FF");

    CBrontiumDoc* copy = app.Documents().OpenDocumentFile(path);
    ASSERT_NE(copy, nullptr);
    // Every byte is compared, so a record left out or put at a wrong address shows up as well.
    EXPECT_TRUE(std::equal(M().Memory(), M().Memory() + clSimulator::kMemorySize, copy->Machine().Memory()));
    EXPECT_EQ(copy->PathName(), path);
}

// A view that saves and prints something of its own, counting the calls.
class SavingPrintingView : public QWidget, public CBrontiumView {
public:
    explicit SavingPrintingView(QWidget* parent) : QWidget(parent) {}
    void OnUpdate(const clChangeHint*) override {}
    bool CanSave() const override { return true; }
    // Counts the call and reports success, as the count is above zero after the increment.
    bool Save() override { return ++saves > 0; }
    bool CanPrint() const override { return true; }
    void Print() override { ++prints; }

    int saves = 0;
    int prints = 0;
};

TEST_F(ApplicationTest, SaveAndPrintGoToTheActiveViewAndSaveElseWritesItsDocumentsMemoryImage) {
    QMdiArea* area = Frame()->MdiArea();
    EXPECT_TRUE(app.Action(Command::FilePrint)->isEnabled());  // the disassembly prints
    // The cast isn't checked at run time; it holds because the template was made for this very
    // class.
    auto* own = static_cast<SavingPrintingView*>(
        CDocTemplate::Of<SavingPrintingView>(FrameKind::Closable).OpenFrame(Doc(), *area));
    EXPECT_TRUE(app.Action(Command::FilePrint)->isEnabled());
    Key(Qt::Key_S, Qt::ControlModifier);
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(own->saves, 1);
    EXPECT_EQ(own->prints, 1);

    // The registers window neither prints nor saves anything of its own.
    for (QMdiSubWindow* frame : Frames())
        if (frame->windowTitle() == "Registers") area->setActiveSubWindow(frame);
    EXPECT_FALSE(app.Action(Command::FilePrint)->isEnabled());
    const QString path = dir.filePath("image.hex");
    // The document is given a path first, so Ctrl+S knows where to write; no file dialog is
    // answered in this test.
    Doc().SetPathName(path);
    clSimulatorTestHook::Memory(M())[0x0000] = 0x12;
    Key(Qt::Key_S, Qt::ControlModifier);
    // Still 1 from before: the save went to the document and not to the view that was active
    // earlier.
    EXPECT_EQ(own->saves, 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith(":1000000012"));
    // value(0) gives an empty string for an empty list, so a missing entry fails the check instead
    // of reading out of range.
    EXPECT_EQ(app.RecentFiles().Files().value(0), path);
}

TEST_F(ApplicationTest, ARecentFileOpensAgainAndLeavesTheListOnceItNoLongerOpens) {
    const QString first = WriteFile("first.hex", ":03000000F300000A\n:00000001FF\n");
    const QString second = WriteFile("second.hex", ":03000000F300000A\n:00000001FF\n");
    ASSERT_NE(app.Documents().OpenDocumentFile(first), nullptr);
    ASSERT_NE(app.Documents().OpenDocumentFile(second), nullptr);
    // The actions belong to positions in the list, not to files. The same entries[1] is triggered
    // twice below and stands for a different file each time.
    const QList<QAction*> entries = app.RecentFiles().Actions();
    EXPECT_EQ(entries[0]->text(), "&1 " + QDir::toNativeSeparators(second));
    EXPECT_EQ(entries[1]->text(), "&2 " + QDir::toNativeSeparators(first));
    // Kept where earlier versions kept them.
    EXPECT_EQ(QSettings().value("Recent File List/File1").toString(), second);
    EXPECT_EQ(QSettings().value("Recent File List/File2").toString(), first);

    const int frames = Frames().size();
    // Position 2 is still `first`. Opening it moves it to the top and pushes `second` down to
    // position 2.
    entries[1]->trigger();
    EXPECT_EQ(Frames().size(), frames + 1);
    EXPECT_EQ(app.ActiveDocument()->PathName(), first);
    EXPECT_EQ(app.RecentFiles().Files().mid(0, 2), (QStringList{first, second}));

    QFile::remove(second);
    MessageRecorder messages;
    // The action now stands for `second`, whose file has just been deleted, so opening fails with
    // one message and the entry is dropped.
    entries[1]->trigger();
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(Frames().size(), frames + 1);
    EXPECT_EQ(app.RecentFiles().Files().value(0), first);
    EXPECT_FALSE(app.RecentFiles().Files().contains(second));
    EXPECT_NE(QSettings().value("Recent File List/File2").toString(), second);
}

TEST_F(ApplicationTest, StatsSaveOffersStatsCsvAndWritesTheCounts) {
    LoadProgram(Doc(), 0x0000, {});
    // One step executes the instruction at 0x0000, which makes its count 1 and leaves that of
    // 0x0001 at 0.
    Key(Qt::Key_F10);
    const QString path = dir.filePath("counts.csv");
    QString offered;
    // Arranged before the command is triggered, since the file dialog holds up trigger() until it
    // has been answered.
    AnswerFileDialog(path, &offered);
    app.Action(Command::StatsSave)->trigger();
    EXPECT_EQ(QFileInfo(offered).fileName(), "stats.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // One line for each of the 65536 addresses, and the empty piece after the last newline.
    ASSERT_EQ(lines.size(), 65536 + 1);
    EXPECT_EQ(lines[0], "     1");
    EXPECT_EQ(lines[1], "     0");
}

// The menu item of a menu bar menu, by their texts.
QAction* MenuItem(CMainFrame* frame, const QString& menu, const QString& item) {
    // The texts are compared exactly, with the ampersand that marks the access key, so callers
    // pass "&Debug" and not "Debug".
    for (QAction* title : frame->menuBar()->actions()) {
        if (title->text() != menu) continue;
        emit title->menu()->aboutToShow();  // as opening the menu does: the enable states catch up
        for (QAction* action : title->menu()->actions())
            if (action->text() == item) return action;
    }
    // Null when either the menu or the item is missing, so callers check the result before they
    // use it.
    return nullptr;
}

TEST_F(ApplicationTest, TheTraceIsCopiedAndSavedAsTheTraceLogListsIt) {
    LoadProgram(Doc(), 0x0000, {});
    Key(Qt::Key_F10);
    Key(Qt::Key_F10);
    QStringList entries;
    for (int k = 0; k < M().TraceCount(); ++k) entries << QString::fromStdString(M().TraceEntry(k));
    ASSERT_EQ(entries.size(), 3);  // RESET and two steps, newest first
    // Lines are joined with newlines and the last one is ended too; the clipboard and the file
    // must both match this exactly.
    const QString text = entries.join('\n') + '\n';

    QAction* copy = MenuItem(Frame(), "&Debug", "Copy Trace");
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isEnabled());
    // Emptied first so that text left over from elsewhere cannot satisfy the comparison.
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);

    QAction* save = MenuItem(Frame(), "&File", "Save Trace...");
    ASSERT_NE(save, nullptr);
    const QString path = dir.filePath("steps.txt");
    QString offered;
    AnswerFileDialog(path, &offered);
    save->trigger();
    EXPECT_EQ(QFileInfo(offered).fileName(), "trace.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is read without text translation, so its line ends must be plain newlines on any
    // platform.
    EXPECT_EQ(file.readAll(), text.toLatin1());

    // A file that cannot be written says so and leaves nothing behind.
    MessageRecorder messages;
    const QString missing = dir.filePath("no such folder/trace.txt");
    // Called directly and not through the menu, which lets the test see the returned value.
    EXPECT_FALSE(WriteTraceFile(Doc(), missing));
    ASSERT_EQ(messages.texts.size(), 1);
    // Just the start is compared, up to the colon, so the test doesn't depend on how the reason is
    // worded.
    EXPECT_TRUE(messages.texts[0].startsWith("Could not save the trace to " +
                                             QDir::toNativeSeparators(missing) + ": "))
        << messages.texts[0].toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(ApplicationTest, TheAboutBoxShowsItsTextsAndClosesWithOk) {
    QStringList texts;
    QString title;
    // Set up before the command is triggered, because the box blocks until it is closed. The texts
    // are gathered while it is open, as its labels may not outlive it.
    AnswerDialog([&](QWidget* box) {
        title = box->windowTitle();
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts << label->text();
        // Return presses the default button, which closes the box and lets trigger() below come
        // back.
        QTest::keyClick(box, Qt::Key_Return);
    });
    app.Action(Command::About)->trigger();
    EXPECT_EQ(title, "About Brontium");
    EXPECT_TRUE(texts.contains("Brontium Simulator : May 2016"));
    EXPECT_TRUE(texts.contains("This is a simulator environment for the Brontium."));
    EXPECT_TRUE(texts.contains("A description may be found at:"));
}

}  // namespace
