// Scrolling every view with the keys and the wheel, the horizontal scroll bar of lines wider than the
// view, and the registers view's scrolling size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "simulator/brontiumdisassemblyview.h"
#include "simulator/dataview.h"
#include "simulator/ramledsview.h"
#include "simulator/registersview.h"
#include "simulator/traceview.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// One notch of the wheel (towards the user: down the list), with Shift if asked.
void Wheel(QWidget* widget, int notches, Qt::KeyboardModifiers modifiers = {}) {
    // The position is the middle of the widget, given in local and in screen coordinates as the
    // event asks for both.
    const QPointF at(widget->width() / 2, widget->height() / 2);
    // Qt counts 120 units to a notch and a positive y turns away from the user, so 2 notches send
    // -240 and -1 notch sends +120.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Attaches the document before the view is shown and initialised, then waits until the window is
// on screen. The wait matters because isVisible() on a scroll bar is true only when the windows
// around it are shown too. The return type has to be void for ASSERT_TRUE to compile here.
template <class TView>
void Open(TView& view, CBrontiumDoc& doc, QSize size) {
    view.AttachDocument(&doc);
    view.resize(size);
    view.show();
    view.OnInitialUpdate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
}

TEST(ViewScrolling, KeysAndWheelMoveTheListingAsInAnEditor) {
    CBrontiumDoc doc;
    LoadProgram(doc, 0, {});  // 32768 one-byte lines
    CDisassemblyView view;
    Open(view, doc, QSize(500, 20 * 15));
    ASSERT_EQ(view.m_scroller.m_nofVisibleLines, 20);
    // The greatest first line still fills the view: 32768 lines less the 20 visible ones gives
    // 32748.
    const int last = doc.Machine().ListingCount() - 20;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int from;
        int expected;
    };
    // A page is one line less than the 20 visible, so one line stays in sight: 0 goes to 19 and 30
    // back to 11. Moves past either end stop at 0 or at last.
    const Case cases[] = {
        {Qt::Key_Down, {}, 0, 1},
        {Qt::Key_Up, {}, 5, 4},
        {Qt::Key_Up, {}, 0, 0},
        {Qt::Key_PageDown, {}, 0, 19},
        {Qt::Key_PageUp, {}, 30, 11},
        {Qt::Key_End, {}, 0, last},
        {Qt::Key_Home, {}, 500, 0},
        {Qt::Key_End, Qt::ControlModifier, 7, last},
        {Qt::Key_Home, Qt::ControlModifier, 500, 0},
        {Qt::Key_Down, {}, last, last},
    };
    for (const Case& c : cases) {
        // Each case sets its own starting line, so the order of the cases does not matter.
        view.m_scroller.SetFirstLine(c.from);
        QTest::keyClick(&view, c.key, c.modifiers);
        EXPECT_EQ(view.m_scroller.m_firstLine, c.expected) << "key " << c.key << " from " << c.from;
        // The scroll bar has to follow the keys, not only the list.
        EXPECT_EQ(view.m_scroller.m_scrollBar->value(), c.expected);
    }

    // Three lines a notch, and back.
    view.m_scroller.SetFirstLine(0);
    Wheel(&view, 2);
    EXPECT_EQ(view.m_scroller.m_firstLine, 6);
    Wheel(&view, -1);
    EXPECT_EQ(view.m_scroller.m_firstLine, 3);
    // Five notches back would be 15 lines, but only 3 are left above, so the list stops at 0.
    Wheel(&view, -5);
    EXPECT_EQ(view.m_scroller.m_firstLine, 0);
}

TEST(ViewScrolling, ANarrowDataViewScrollsSidewaysToItsLastByteColumn) {
    CBrontiumDoc doc;
    CDataView view;
    // The height is 157 pixels: ten rows of 15 and a rest of 7 that does not count as a visible
    // line.
    Open(view, doc, QSize(600, 10 * 15 + 7));
    view.SetRange("External RAM data", 0x0000, 0x8000);
    QScrollBar* across = view.m_scroller.m_hScrollBar;
    EXPECT_FALSE(across->isVisible()) << "16 columns fit in 600 pixels";
    EXPECT_EQ(view.m_scroller.m_nofVisibleLines, 10);

    view.resize(300, 10 * 15 + 7);
    ASSERT_TRUE(across->isVisible());
    // The bar takes the bottom 15 pixels, from y = 142, and ends at 285 to leave the corner beside
    // the vertical bar free.
    EXPECT_EQ(across->geometry(), QRect(0, 10 * 15 + 7 - 15, 300 - 15, 15));
    // The bar leaves 157 - 15 = 142 pixels, which hold 9 whole rows.
    EXPECT_EQ(view.m_scroller.m_nofVisibleLines, 9) << "no row hides behind the horizontal bar";

    // Scrolled to the right end, the last column ends left of the vertical bar.
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(view.m_scroller.m_xOffset, 15);
    // A hundred notches are far more than the range, so the offset has to stop at the maximum.
    Wheel(&view, 100, Qt::ShiftModifier);
    EXPECT_EQ(view.m_scroller.m_xOffset, across->maximum());
    EXPECT_EQ(view.m_scroller.m_firstLine, 0) << "Shift turns the wheel sideways";
    QTest::qWait(20);
    Render(&view);
    // Column edges are kept without the scroll offset, so subtracting it gives the place on
    // screen.
    EXPECT_EQ(view.m_columnRight[15] - view.m_scroller.m_xOffset, 300 - 15);

    // A double-click on the scrolled last column edits that byte.
    const int x = (view.m_columnLeft[15] + view.m_columnRight[15]) / 2 - view.m_scroller.m_xOffset;
    DialogAnswerer answer("5A");
    // With 15-pixel rows, y = 20 falls in the second one. That row starts at 0x0010, and its
    // column 15 is address 0x001F.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(x, 20));
    EXPECT_EQ(doc.Machine().Memory()[0x001F], 0x5A);
}

TEST(ViewScrolling, LongTraceLinesBringUpTheHorizontalBar) {
    CBrontiumDoc doc;
    LoadProgram(doc, 0, {});
    CTraceView view;
    Open(view, doc, QSize(400, 10 * 15));
    EXPECT_FALSE(view.m_scroller.m_hScrollBar->isVisible()) << "RESET fits";
    // One step is enough to add a trace line wider than 400 pixels.
    doc.OnStep();
    EXPECT_TRUE(view.m_scroller.m_hScrollBar->isVisible());
    QTest::keyClick(&view, Qt::Key_End);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_GT(view.m_scroller.m_xOffset, 0);
    doc.OnReset();
    EXPECT_FALSE(view.m_scroller.m_hScrollBar->isVisible()) << "the long lines are gone";
    // An offset left over here would keep the short lines shifted with no bar to bring them back.
    EXPECT_EQ(view.m_scroller.m_xOffset, 0);
}

TEST(ViewScrolling, DrawingViewsScrollWithKeysAndWheel) {
    CBrontiumDoc doc;
    CRAMledsView view;
    // The view is smaller than its drawing both ways, so both scroll bars have a range to move in.
    Open(view, doc, QSize(200, 200));
    QScrollBar* down = view.verticalScrollBar();
    QScrollBar* across = view.horizontalScrollBar();
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(down->value(), down->maximum());
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(down->value(), 0);
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(down->value(), down->pageStep());
    // In a scroll area the wheel arrives at the viewport, while the keys above go to the view
    // itself.
    Wheel(view.viewport(), 1);
    EXPECT_EQ(down->value(), down->pageStep() + 3 * down->singleStep());
    Wheel(view.viewport(), 1, Qt::ShiftModifier);
    EXPECT_EQ(across->value(), 3 * across->singleStep());
    // The value from the previous notch must stay, which shows that Shift moves sideways only.
    EXPECT_EQ(down->value(), down->pageStep() + 3 * down->singleStep());
}

TEST(ViewScrolling, TheRegistersViewCanScrollToEverythingItDraws) {
    CBrontiumDoc doc;
    CRegistersView view;
    Open(view, doc, QSize(120, 60));
    // What it draws, on a large enough canvas: the bounds of every pixel that is not background.
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.Draw(painter);
    painter.end();
    // Starts as a null rectangle, which a union ignores, and grows by each pixel that is not
    // white.
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) drawn |= QRect(x, y, 1, 1);
    ASSERT_GT(drawn.bottom(), 7 * 15) << "the memory map and the vector base lie below the registers";
    const QSize content = view.ContentSize();
    // QRect::right() is the last pixel inside, so a drawing that ends at x = 99 needs a width of
    // 100.
    EXPECT_GE(content.width(), drawn.right() + 1);
    EXPECT_GE(content.height(), drawn.bottom() + 1);
    // At this maximum the last row of the content lies exactly at the lower edge of the viewport.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), content.height() - view.viewport()->height());
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), content.width() - view.viewport()->width());
}

TEST(ViewScrolling, AClickGivesEveryViewTheKeyboardFocus) {
    CBrontiumDoc doc;
    QWidget window;
    // The views are declared after their parent window and so are destroyed first. In the other
    // order the window would delete child objects that live on the stack.
    CDisassemblyView disassembly(&window);
    CDataView data(&window);
    CTraceView trace(&window);
    CRAMledsView leds(&window);
    CRegistersView registers(&window);
    QWidget* views[] = {&disassembly, &data, &trace, &leds, &registers};
    int x = 0;
    for (QWidget* view : views) {
        dynamic_cast<CBrontiumView*>(view)->AttachDocument(&doc);
        view->setGeometry(x, 0, 150, 150);
        x += 160;
    }
    window.resize(x, 150);
    window.show();
    for (QWidget* view : views) dynamic_cast<CBrontiumView*>(view)->OnInitialUpdate();
    window.activateWindow();
    // hasFocus() is true only in the active window, so the clicks have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QWidget* view : views) {
        // A scroll area gets its clicks through the viewport, yet the focus belongs to the area
        // itself.
        auto* area = qobject_cast<QAbstractScrollArea*>(view);
        QTest::mouseClick(area ? area->viewport() : view, Qt::LeftButton, {}, QPoint(40, 40));
        EXPECT_TRUE(view->hasFocus()) << view->metaObject()->className();
    }
}

}  // namespace
