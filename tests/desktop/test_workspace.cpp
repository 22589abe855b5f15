// The workspace of child frames: Cascade, the keyboard focus and Ctrl+F4, the layout kept between
// sessions and Reset Layout.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include "brontium.h"
#include "brontiumdoc.h"
#include "dataview.h"
#include "framelayout.h"
#include "mainfrm.h"

namespace {

class WorkspaceTest : public ::testing::Test {
protected:
    void Start(CBrontiumApp& app) {
        ASSERT_TRUE(app.InitInstance());
        app.MainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.MainFrame()));
    }
    static QMdiArea* Area(CBrontiumApp& app) { return app.MainFrame()->MdiArea(); }
    static QMdiSubWindow* FrameTitled(CBrontiumApp& app, const QString& title) {
        for (QMdiSubWindow* frame : Area(app)->subWindowList())
            if (frame->windowTitle() == title) return frame;
        return nullptr;
    }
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
    EXPECT_EQ(stack.last()->windowTitle(), "Disassembly") << "the stacking order stays";
    for (QMdiSubWindow* frame : stack) {
        const std::string title = frame->windowTitle().toStdString();
        EXPECT_EQ(frame->size(), StartupFrameSize(*frame, *Area(app))) << title;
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
        Flush();
        const bool closable = title != "Registers" && title != "Peripherals";
        EXPECT_EQ(FrameTitled(app, title) == nullptr, closable) << title.toStdString();
    }
}

}  // namespace
