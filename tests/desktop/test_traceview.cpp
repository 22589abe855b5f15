/*
 * Steps a document through NOPs with a trace view attached and checks which entry each row shows
 * while the trace grows, fills up and is cleared by a reset. A row shows the entry whose age is
 * the first visible line plus the row number, with age 0 the newest, so expected texts come from
 * the machine's own TraceEntry. Each test calls Open first, which loads the program and lays out
 * the view, and then steps or resets through the document so that the attached view follows.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "simulator/brontiumdoc.h"
#include "simulator/registersview.h"
#include "simulator/traceview.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

class TraceViewTest : public ::testing::Test {
protected:
    // A view with room for `rows` lines on a machine that steps through NOPs, wide enough for whole
    // trace lines (no horizontal scroll bar).
    void Open(int rows) {
        LoadProgram(m_doc, 0, {});
        m_view.AttachDocument(&m_doc);
        // Rows are 15 pixels high. For ten rows the height is 157, and the 7 pixels left over are
        // too few to count as an eleventh.
        m_view.resize(1600, rows * 15 + 7);
        m_view.show();
        m_view.OnInitialUpdate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        Settle();
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) m_doc.OnStep();
    }
    QString Entry(int age) { return QString::fromStdString(Machine().TraceEntry(age)); }
    clSimulator& Machine() { return TestMachine(m_doc); }

    CBrontiumDoc m_doc;
    // Declared after m_doc and so destroyed before it: the view does not outlive the document it
    // is attached to.
    CTraceView m_view;
};

TEST_F(TraceViewTest, NewestLineOnTop) {
    Open(10);
    EXPECT_EQ(m_view.windowTitle(), "Trace Log");
    EXPECT_EQ(m_view.m_scroller.m_nofVisibleLines, 1);
    EXPECT_EQ(m_view.LineText(0), "RESET");
    Step(3);
    EXPECT_EQ(m_view.m_scroller.m_nofVisibleLines, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_view.LineText(i), Entry(i));
    EXPECT_EQ(m_view.LineText(3), "RESET");
    // The first step after RESET has number 0, so the third has number 2, right-aligned in five
    // columns.
    EXPECT_TRUE(m_view.LineText(0).startsWith("    2:")) << m_view.LineText(0).toStdString();
}

// The entry a click on the vector base selector writes is there at once, not at the next step.
TEST_F(TraceViewTest, ChangingTheVectorBaseShowsItsEntryAtOnce) {
    Open(10);
    CRegistersView registers;
    registers.AttachDocument(&m_doc);
    registers.resize(400, 300);
    registers.show();
    registers.OnInitialUpdate();
    Render(registers.viewport());
    PaintRecorder paints(&m_view, Machine());
    const int h = registers.LineHeight();
    QTest::mouseClick(registers.viewport(), Qt::LeftButton, {},
                      QPoint(CRegistersView::kVectorColumn[1] * h + h / 2, registers.m_vectorTop + h / 2));
    EXPECT_EQ(m_view.m_scroller.m_nofVisibleLines, 2);
    EXPECT_EQ(m_view.LineText(0), "SET VECTOR BASE 0xFFF0");
    Settle();
    EXPECT_FALSE(paints.m_rects.empty());
}

TEST_F(TraceViewTest, ScrolledViewKeepsItsAge) {
    Open(10);
    Step(30);
    m_view.m_scroller.m_scrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page step moves nine lines, not ten, so one row of the old page stays in sight.
    ASSERT_EQ(m_view.m_scroller.m_firstLine, 9);
    const QString ageNine = m_view.LineText(0);
    Step(2);
    EXPECT_EQ(m_view.m_scroller.m_firstLine, 9) << "the rows keep their age, not their text";
    EXPECT_EQ(m_view.LineText(0), Entry(9));
    // Two steps turn age 9 into age 11, which now stands in row 11 - 9 = 2.
    EXPECT_EQ(m_view.LineText(2), ageNine) << "older lines move down by one row per step";
}

TEST_F(TraceViewTest, FullStoreKeepsTwoHundredLines) {
    Open(10);
    Step(250);
    EXPECT_EQ(Machine().TraceCount(), 200);
    // 200 lines less the 10 visible rows.
    EXPECT_EQ(m_view.m_scroller.m_scrollBar->maximum(), 190)
        << "the step that fills the store widens the range";
    m_view.m_scroller.m_scrollBar->triggerAction(QAbstractSlider::SliderToMaximum);
    // RESET and 250 steps make 251 entries. The oldest 51 are dropped, RESET and steps 0 to 49,
    // which leaves step 50 at age 199.
    EXPECT_EQ(m_view.LineText(9), Entry(199));
    EXPECT_TRUE(m_view.LineText(9).startsWith("   50:")) << "the oldest kept of steps 0 to 249";
}

TEST_F(TraceViewTest, ResetPullsAScrolledViewBackToItsOneLine) {
    Open(10);
    Step(40);
    m_view.m_scroller.m_scrollBar->triggerAction(QAbstractSlider::SliderToMaximum);
    // RESET and 40 steps are 41 lines, so the last page starts at 41 - 10 = 31.
    ASSERT_EQ(m_view.m_scroller.m_firstLine, 31);
    m_doc.OnReset();
    EXPECT_EQ(m_view.m_scroller.m_firstLine, 0);
    EXPECT_EQ(m_view.m_scroller.m_nofVisibleLines, 1);
    EXPECT_EQ(m_view.LineText(0), "RESET");

    // Only the first row carries text, starting at x = 15.
    Settle();
    const QImage image = Render(&m_view);
    // True as soon as one pixel in the half-open rectangle is not pure white, the background
    // colour.
    auto inked = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
        return false;
    };
    EXPECT_FALSE(inked(0, 15, 0, 15));
    EXPECT_TRUE(inked(15, 100, 0, 15));
    EXPECT_FALSE(inked(0, 800, 20, 150));
}

}  // namespace
