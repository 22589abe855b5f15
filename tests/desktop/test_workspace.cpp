// The workspace of child frames: Cascade, the keyboard focus and Ctrl+F4, the layout kept between
// sessions and Reset Layout.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "simulator/brontium.h"
#include "simulator/brontiumdoc.h"
#include "simulator/childfrm.h"
#include "simulator/dataview.h"
#include "simulator/documentmanager.h"
#include "simulator/framelayout.h"
#include "simulator/mainfrm.h"
#include "simulator/sourceeditor.h"
#include "simulator/sourceview.h"
#include "simulator/startuplayout.h"

namespace {

// Each test runs one or two CBrontiumApp objects through Start and compares snapshots taken with
// LayoutOf. Within a test, the "Workspace" settings group is what one session hands to the next,
// so clearing it before and after keeps the tests independent of each other.
class WorkspaceTest : public ::testing::Test {
protected:
    // Every test starts as a first start and leaves no workspace behind.
    void SetUp() override { QSettings().remove("Workspace"); }
    // This runs after a failed assertion as well, so a broken test leaves no layout for the next
    // one.
    void TearDown() override { QSettings().remove("Workspace"); }

    // Waits for the main window to become active, because the focus checks in the tests hold only
    // in an active window.
    void Start(CBrontiumApp& app) {
        ASSERT_TRUE(app.InitInstance());
        app.MainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    }
    static QMdiArea* Area(CBrontiumApp& app) { return app.MainFrame()->MdiArea(); }
    // Gives the first frame with this caption, or null when there is none; the tests also use the
    // null to see that a frame was closed.
    static QMdiSubWindow* FrameTitled(CBrontiumApp& app, const QString& title) {
        for (QMdiSubWindow* frame : Area(app)->subWindowList())
            if (frame->windowTitle() == title) return frame;
        return nullptr;
    }
    // Each frame's geometry and state by caption, and the captions bottom to top.
    struct Layout {
        // Captions are the keys, so two frames with the same caption would share one entry here
        // and in state, while stack would list both.
        std::map<QString, QRect> geometry;
        std::map<QString, Qt::WindowStates> state;
        QStringList stack;
        // Two layouts are equal only if geometry, state and stacking order all match.
        bool operator==(const Layout&) const = default;
        // GoogleTest finds this function by argument type and prints both layouts with it when a
        // comparison fails. It relies on every caption in geometry being in state too, which
        // LayoutOf ensures by filling both together.
        friend void PrintTo(const Layout& layout, std::ostream* out) {
            for (const auto& [title, rect] : layout.geometry)
                *out << "\n  " << title.toStdString() << " " << rect.x() << "," << rect.y() << " "
                     << rect.width() << "x" << rect.height() << " state " << int(layout.state.at(title));
            *out << "\n  stack " << layout.stack.join(", ").toStdString();
        }
    };
    static Layout LayoutOf(CBrontiumApp& app) {
        Layout layout;
        for (QMdiSubWindow* frame : Area(app)->subWindowList(QMdiArea::StackingOrder)) {
            // A minimized or maximized frame has another rectangle at the moment, so the normal
            // one is recorded and the state is kept beside it.
            layout.geometry[frame->windowTitle()] = static_cast<CChildFrame*>(frame)->NormalGeometry();
            // The active flag moves with the focus. It is masked out so that layouts can be
            // compared whichever frame is active; tests that care check activeSubWindow()
            // themselves.
            layout.state[frame->windowTitle()] = frame->windowState() & ~Qt::WindowActive;
            layout.stack << frame->windowTitle();
        }
        return layout;
    }
    // processEvents() alone does not carry out deleteLater() requests, so these are sent
    // explicitly. Otherwise a closed frame could still be found in the list of subwindows.
    static void Flush() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(WorkspaceTest, CascadeKeepsEveryFrameAtItsStartUpSizeInsideTheArea) {
    CBrontiumApp app;
    Start(app);
    app.Action(Command::WindowCascade)->trigger();
    const QRect room = Area(app)->viewport()->rect();
    const QList<QMdiSubWindow*> stack = Area(app)->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 7);
    // StackingOrder lists the frames from bottom to top, so the last one is in front.
    EXPECT_EQ(stack.last()->windowTitle(), "Disassembly") << "the stacking order stays";
    for (QMdiSubWindow* frame : stack) {
        const std::string title = frame->windowTitle().toStdString();
        EXPECT_EQ(frame->size(), StartupFrameSize(*frame, *Area(app))) << title;
        // Three quarters of the area, but no less than the size hint and, applied last, no more
        // than the area. In an area of 1000x600 a hint of 800x300 gives 800x450: the hint wins in
        // width, the three quarters in height.
        EXPECT_EQ(frame->size(), (room.size() * 3 / 4).expandedTo(frame->sizeHint()).boundedTo(room.size()))
            << title;
        EXPECT_TRUE(room.contains(frame->geometry())) << title;
        EXPECT_GE(frame->widget()->height(), 100) << title << ": more than a title bar";
    }
    // Each frame one step further down, unless pulled back to stay inside.
    for (int i = 1; i < stack.size(); ++i)
        EXPECT_TRUE(stack[i]->y() > stack[i - 1]->y() || stack[i]->geometry().bottom() == room.bottom());
    // Both data views show their 16 byte columns.
    for (QMdiSubWindow* frame : stack) {
        // The cast gives null for the other kinds of view, which are skipped.
        if (auto* data = qobject_cast<CDataView*>(frame->widget())) {
            EXPECT_FALSE(data->m_scroller.m_hScrollBar->isVisible()) << frame->windowTitle().toStdString();
        }
    }
}

TEST_F(WorkspaceTest, AClickFocusesAViewAndCtrlF4ClosesOnlyOrdinaryFrames) {
    CBrontiumApp app;
    Start(app);
    for (const QString title : {"Trace Log", "Registers", "Internal RAM data", "Peripherals", "RAM LEDs"}) {
        QMdiSubWindow* frame = FrameTitled(app, title);
        ASSERT_NE(frame, nullptr);
        frame->raise();
        auto* area = qobject_cast<QAbstractScrollArea*>(frame->widget());
        QWidget* target = area ? area->viewport() : frame->widget();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(frame->widget()->hasFocus()) << title.toStdString();
        EXPECT_EQ(Area(app)->activeSubWindow(), frame);
        QTest::keyClick(frame->widget(), Qt::Key_F4, Qt::ControlModifier);
        // Without this the frame just closed might still be listed when it is looked up below.
        Flush();
        // Registers and Peripherals have to survive Ctrl+F4, and the other three have to be gone.
        const bool closable = title != "Registers" && title != "Peripherals";
        EXPECT_EQ(FrameTitled(app, title) == nullptr, closable) << title.toStdString();
    }
}

TEST_F(WorkspaceTest, TheWorkspaceOfOneSessionIsTheNextOnesStart) {
    Layout before;
    QRect mainWindow;
    {
        // The inner scope destroys the first application before the second one starts, as between
        // two real sessions.
        CBrontiumApp app;
        Start(app);
        // Settings of the tests go to a scratch folder, never to the user's.
        EXPECT_TRUE(QSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")))
            << "user settings";
        // Takes 40 pixels off the width and 30 off the height, so the main window differs from
        // that of a first start.
        app.MainFrame()->setGeometry(app.MainFrame()->geometry().adjusted(0, 0, -40, -30));
        FrameTitled(app, "Trace Log")->setGeometry(20, 30, 300, 200);
        FrameTitled(app, "Peripherals")->showMinimized();
        FrameTitled(app, "RAM LEDs")->close();
        // Being active and being on top are separate things: the first is checked through
        // activeSubWindow(), the second through the stack.
        Area(app)->setActiveSubWindow(FrameTitled(app, "Registers"));
        FrameTitled(app, "Registers")->raise();
        Flush();
        // Taken before Exit, while the frames still exist, and after the close, so it holds six
        // frames without RAM LEDs.
        before = LayoutOf(app);
        mainWindow = app.MainFrame()->geometry();
        app.Action(Command::Exit)->trigger();
        Flush();
    }
    CBrontiumApp app;
    Start(app);
    EXPECT_EQ(app.MainFrame()->geometry(), mainWindow);
    Layout after = LayoutOf(app);
    // The closed window opens again where a first start puts it, and everything else is as it was.
    EXPECT_EQ(after.stack.size(), 7);
    // The reopened frame is taken out of all three parts, because before has no entry for it and
    // the comparison covers them all.
    after.stack.removeAll("RAM LEDs");
    after.geometry.erase("RAM LEDs");
    after.state.erase("RAM LEDs");
    EXPECT_EQ(after, before);
    // Equality with this single flag works because LayoutOf has removed the active flag.
    EXPECT_EQ(after.state["Peripherals"], Qt::WindowMinimized);
    EXPECT_EQ(Area(app)->activeSubWindow()->windowTitle(), "Registers");
}

TEST_F(WorkspaceTest, DamagedSettingsGiveTheStartUpLayout) {
    Layout firstStart;
    {
        CBrontiumApp app;
        Start(app);
        firstStart = LayoutOf(app);
    }
    // Written after the first application is gone, so that it cannot store its own values over
    // these.
    QSettings settings;
    settings.setValue("Workspace/MainWindow/Geometry", QByteArray("not a geometry"));
    settings.setValue("Workspace/Frames/Trace/Geometry", "junk");
    // This value has the right type but an empty size, unlike the text stored for Trace, which is
    // no rectangle at all.
    settings.setValue("Workspace/Frames/Registers/Geometry", QRect(10, 10, 0, -5));
    settings.setValue("Workspace/Frames/Disassembly/State", "sideways");
    settings.setValue("Workspace/Order", 42);
    // Writes the values out before the next application reads its settings.
    settings.sync();
    CBrontiumApp app;
    Start(app);
    EXPECT_EQ(LayoutOf(app), firstStart);
}

TEST_F(WorkspaceTest, ResetLayoutReturnsToWhatAFirstStartShows) {
    CBrontiumApp app;
    Start(app);
    const Layout firstStart = LayoutOf(app);
    // These steps disturb every part of a Layout: positions and sizes, a maximized and a minimized
    // state, a missing frame and the stacking order.
    app.Action(Command::WindowCascade)->trigger();
    FrameTitled(app, "Registers")->showMaximized();
    FrameTitled(app, "Peripherals")->showMinimized();
    FrameTitled(app, "Trace Log")->close();
    FrameTitled(app, "Internal RAM data")->raise();
    Flush();
    // If nothing had changed, the comparison after the reset would pass without proving anything.
    ASSERT_NE(LayoutOf(app), firstStart);

    app.Action(Command::WindowResetLayout)->trigger();
    Flush();
    EXPECT_EQ(LayoutOf(app), firstStart);
    EXPECT_EQ(Area(app)->activeSubWindow()->windowTitle(), "Disassembly");
    // A fixed position as well, so the check does not rest only on comparing the program with
    // itself.
    EXPECT_EQ(Area(app)->activeSubWindow()->pos(), QPoint(150, 150));
}

// A program named on the command line is loaded after the start-up layout, which then places its
// Source window; a test does the same two steps.
TEST_F(WorkspaceTest, AStartWithASourceGivesTheSourceWindowRoomOfItsOwnKeptAcrossSessions) {
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.s");
    {
        // The file closes at the end of this block, so all 80 lines are on disk before the program
        // is loaded.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 80; ++i) file.write("        ADDQ    R0, #1\n");
    }
    // The order matters: the source window exists only once the file is loaded, and only then can
    // it be placed.
    auto startWithSource = [&](CBrontiumApp& app) {
        Start(app);
        ASSERT_TRUE(app.Documents().LoadFile(path));
        app.Layout().PlaceSourceWindow();
        Flush();
    };
    Layout firstStart;
    QRect moved;
    {
        CBrontiumApp app;
        startWithSource(app);
        firstStart = LayoutOf(app);
        QMdiSubWindow* source = FrameTitled(app, "Source - prog.s");
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(Area(app)->activeSubWindow(), source);
        const QRect room = Area(app)->viewport()->rect();
        for (QMdiSubWindow* frame : Area(app)->subWindowList()) {
            const std::string title = frame->windowTitle().toStdString();
            EXPECT_TRUE(room.contains(frame->geometry())) << title;
            // The source frame would intersect itself, so it is left out.
            if (frame != source) {
                EXPECT_FALSE(frame->geometry().intersects(source->geometry())) << title;
            }
        }
        EXPECT_GE(source->width(), room.width() / 3);
        EXPECT_EQ(source->height(), room.height());
        // The first lines show, whole.
        CSourceEditor* editor = qobject_cast<CSourceView*>(source->widget())->Editor();
        EXPECT_GE(editor->BlockTop(0), 0);
        EXPECT_GE(editor->BlockTop(10), 0);

        source->setGeometry(40, 50, 400, 300);
        // Read the same way as in LayoutOf, so the two rectangles can be compared later.
        moved = static_cast<CChildFrame*>(source)->NormalGeometry();
        app.Action(Command::Exit)->trigger();
        Flush();
    }
    CBrontiumApp app;
    startWithSource(app);
    Layout kept = firstStart;
    // Only the source window was moved, so the other frames are expected where the first start put
    // them.
    kept.geometry["Source - prog.s"] = moved;
    EXPECT_EQ(LayoutOf(app).geometry, kept.geometry);

    app.Action(Command::WindowResetLayout)->trigger();
    Flush();
    // The reset also drops the position kept for the source window and gives it the place of a
    // first start again.
    EXPECT_EQ(LayoutOf(app).geometry, firstStart.geometry);
}

// Picked from the Window menu while another frame is the active one: the main window is inactive while
// the menu shows, and the frame that had the focus must not come back above its place afterwards.
TEST_F(WorkspaceTest, ResetLayoutFromTheMenuWhileAnotherFrameIsActive) {
    CBrontiumApp app;
    Start(app);
    const Layout firstStart = LayoutOf(app);
    QMdiSubWindow* peripherals = FrameTitled(app, "Peripherals");
    peripherals->raise();
    QTest::mouseClick(qobject_cast<QAbstractScrollArea*>(peripherals->widget())->viewport(), Qt::LeftButton,
                      {}, QPoint(5, 5));
    ASSERT_EQ(Area(app)->activeSubWindow(), peripherals);

    QAction* reset = app.Action(Command::WindowResetLayout);
    QMenu* menu = nullptr;
    // An action may belong to several objects, such as the main window itself, so the first one
    // that is a menu is taken.
    for (QObject* owner : reset->associatedObjects())
        if (!menu) menu = qobject_cast<QMenu*>(owner);
    ASSERT_NE(menu, nullptr);
    // popup() returns at once, unlike exec(), so the test can go on and click the entry.
    menu->popup(app.MainFrame()->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(reset).center());
    // The main window gives the focus back to a frame when it becomes active again, so the layout
    // is compared only after that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    Flush();
    EXPECT_EQ(LayoutOf(app), firstStart);
    EXPECT_EQ(Area(app)->activeSubWindow()->windowTitle(), "Disassembly");
}

}  // namespace
