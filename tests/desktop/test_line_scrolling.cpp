// The line-scrolling helper: scroll actions, size changes and a changing line count.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWidget>

#include "simulator/multilinehelper.h"

namespace {

// An owner widget with room for `rows` lines of 15 pixels over a list of `lines` lines.
struct Owner {
    // The helper keeps pointers to this object's height, count and widget, so they are set before
    // Create, and a later change to nofLines is visible to it without being passed again.
    Owner(int lines, int rows) : nofLines(lines) {
        widget.resize(200, rows * lineHeight);
        helper.m_pLineHeight = &lineHeight;
        helper.m_pNofLines = &nofLines;
        helper.m_pParent = &widget;
        helper.Create(101);
    }
    // The plain widget has no resize handler of its own, so the new size is handed to the helper
    // here.
    void Resize(int rows) {
        widget.resize(200, rows * lineHeight);
        helper.OnSize(0, widget.width(), widget.height());
    }

    QWidget widget;
    int lineHeight = 15;
    int nofLines;
    // Declared last, so it is destroyed first, while the fields it points to still exist.
    CMultiLineHelper helper;
};

struct ScrollCase {
    int from;
    int action;
    // Matters only for SliderMove, where it is the line dragged to; the other cases pass 0.
    int position;
    int expected;
};

// Results are clamped at both ends: 70 + 19 = 89 becomes 80, and 5 - 19 = -14 becomes 0.
TEST(LineScrolling, ActionsMoveTheTopLineWithinTheList) {
    // N = 100 lines, V = 20 visible: a page is 19 lines, the last top line 80.
    const ScrollCase cases[] = {
        {0, QAbstractSlider::SliderSingleStepAdd, 0, 1}, {0, QAbstractSlider::SliderPageStepAdd, 0, 19},
        {0, QAbstractSlider::SliderToMaximum, 0, 80},    {80, QAbstractSlider::SliderSingleStepAdd, 0, 80},
        {5, QAbstractSlider::SliderPageStepSub, 0, 0},   {0, QAbstractSlider::SliderSingleStepSub, 0, 0},
        {50, QAbstractSlider::SliderMove, 30, 30},       {50, QAbstractSlider::SliderMove, 95, 80},
        {70, QAbstractSlider::SliderPageStepAdd, 0, 80}, {50, QAbstractSlider::SliderToMinimum, 0, 0},
        {42, QAbstractSlider::SliderNoAction, 0, 42},
    };
    for (const ScrollCase& c : cases) {
        Owner owner(100, 20);
        ASSERT_EQ(owner.helper.m_nofVisibleLines, 20);
        owner.helper.m_firstLine = c.from;
        owner.helper.OnVScroll(c.action, c.position);
        EXPECT_EQ(owner.helper.m_firstLine, c.expected) << "from " << c.from << ", action " << c.action;
        // The starting line was assigned directly, past the scroll bar, so this shows that
        // OnVScroll brings the bar into step, even for SliderNoAction at 42.
        EXPECT_EQ(owner.helper.m_scrollBar->value(), c.expected);
    }
}

TEST(LineScrolling, TheScrollBarItselfDrivesTheHelper) {
    Owner owner(100, 20);
    owner.helper.m_scrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(owner.helper.m_firstLine, 19);
    owner.helper.m_scrollBar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(owner.helper.m_firstLine, 80);
    EXPECT_EQ(owner.helper.m_scrollBar->maximum(), 80);
    // The bar is a 15-pixel strip along the right edge, as high as the 20 rows: 20 * 15 = 300.
    EXPECT_EQ(owner.helper.m_scrollBar->geometry(), QRect(200 - 15, 0, 15, 300));
}

// Visible lines are capped by the list: 16 lines in 30 rows count as 16, so the last top line is
// 16 - 16 = 0.
TEST(LineScrolling, AListShorterThanTheWindowNeverScrolls) {
    Owner owner(16, 30);
    EXPECT_EQ(owner.helper.m_nofVisibleLines, 16);
    for (int action : {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepAdd,
                       QAbstractSlider::SliderToMaximum}) {
        owner.helper.OnVScroll(action, 0);
        EXPECT_EQ(owner.helper.m_firstLine, 0);
    }
}

TEST(LineScrolling, ResizingKeepsTheTopLineUnlessTheEndWouldShowEmptyRows) {
    Owner owner(100, 20);
    owner.helper.SetFirstLine(50);
    owner.Resize(10);
    EXPECT_EQ(owner.helper.m_firstLine, 50);
    EXPECT_EQ(owner.helper.m_nofVisibleLines, 10);

    owner.helper.SetFirstLine(90);
    owner.Resize(25);
    EXPECT_EQ(owner.helper.m_firstLine, 75);
}

TEST(LineScrolling, AShrinkingListPullsTheTopLineBack) {
    Owner owner(200, 20);
    owner.helper.SetFirstLine(150);
    owner.nofLines = 1;
    // Changing the count alone moves nothing; this call applies it. With one line or none the last
    // top line is 0, not a negative number.
    owner.helper.UpdateScrollInfo();
    EXPECT_EQ(owner.helper.m_firstLine, 0);
    EXPECT_EQ(owner.helper.m_nofVisibleLines, 1);

    owner.nofLines = 0;
    owner.helper.UpdateScrollInfo();
    EXPECT_EQ(owner.helper.m_firstLine, 0);
    EXPECT_EQ(owner.helper.m_nofVisibleLines, 0);
}

TEST(LineScrolling, SetFirstLineNearTheEndShowsTheLastPage) {
    Owner owner(100, 20);
    owner.helper.SetFirstLine(99);
    EXPECT_EQ(owner.helper.m_firstLine, 80);
    owner.helper.SetFirstLine(7);
    EXPECT_EQ(owner.helper.m_firstLine, 7);
}

TEST(LineScrolling, SizeChangesBeforeCreateAreIgnored) {
    QWidget widget;
    int lineHeight = 15, lines = 50;
    CMultiLineHelper helper;
    helper.m_pLineHeight = &lineHeight;
    helper.m_pNofLines = &lines;
    helper.m_pParent = &widget;
    // All three pointers are set and 300 pixels would hold 20 rows, so it is the missing Create
    // that keeps the count at 0. There is no scroll bar yet for OnSize to place.
    helper.OnSize(0, 100, 300);
    EXPECT_FALSE(helper.m_created);
    EXPECT_EQ(helper.m_scrollBar, nullptr);
    EXPECT_EQ(helper.m_nofVisibleLines, 0);
}

}  // namespace
