/*
 * Drives a hex view of the simulated memory through mouse clicks, dialogs, its context menu and
 * change hints, then checks memory, scroll position, watchpoints and repaints. The fixture holds
 * one document with its machine and one view; edits made in the view go to that machine, and a
 * second view on the same document shows them as well. Click points are plain pixels, so a view
 * must have its size and range, normally through Open, before they mean an address. Dialog answers
 * and menu polling are set up before the event that needs them.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <cstring>
#include <string_view>

#include "simulator/brontiumdoc.h"
#include "simulator/dataview.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/ramledsview.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// A span of memory for the view: base is its first address and size its length in bytes. At 16
// bytes a row, 256 bytes make 16 rows.
struct Range {
    const char* title;
    int base;
    int size;
};
constexpr Range kInternal{"Internal RAM data", 0xA000, 256};
constexpr Range kExternal{"External RAM data", 0x0000, 0x8000};

class DataViewTest : public ::testing::Test {
protected:
    void SetUp() override { m_view.AttachDocument(&m_doc); }

    // Shows the view with room for `rows` rows and gives it its range.
    void Open(const Range& range, int rows) {
        // A row is 15 pixels high; the 7 left over are less than a row, so 10 rows give 157 pixels
        // and still 10 visible lines.
        m_view.resize(600, rows * 15 + 7);
        m_view.show();
        m_view.OnInitialUpdate();
        m_view.SetRange(QString::fromLatin1(range.title), range.base, range.size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        Settle();
    }

    void DoubleClick(QPoint point) { QTest::mouseDClick(&m_view, Qt::LeftButton, {}, point); }
    clSimulator& Machine() { return TestMachine(m_doc); }

    // Members are destroyed in reverse order, so the view goes before the document it is attached
    // to, and the recorder outlives both.
    MessageRecorder m_messages;
    CBrontiumDoc m_doc;
    CDataView m_view;
};

TEST_F(DataViewTest, RangeGivesCaptionAndRows) {
    Open(kInternal, 30);
    EXPECT_EQ(m_view.windowTitle(), "Internal RAM data");
    EXPECT_EQ(m_view.m_nofLines, 16);
    EXPECT_EQ(m_view.m_scroller.m_nofVisibleLines, 16) << "only the 16 rows of the range, however tall";
    for (int j = 0; j < 16; ++j) {
        // Column 5 therefore starts at 60 + 150 = 210, which is why the clicks on it below use x =
        // 215.
        EXPECT_EQ(m_view.m_columnLeft[j], 60 + 30 * j);
        EXPECT_GT(m_view.m_columnRight[j], m_view.m_columnLeft[j]);
    }
}

TEST_F(DataViewTest, DoubleClickOnAByteEditsIt) {
    Open(kInternal, 20);
    struct Case {
        const char* what;
        QPoint point;
        const char* answer;
        bool accept;
        int address;      // the byte the dialog is about, or -1 for no dialog
        int storedValue;  // the byte afterwards
    };
    // Rows are 15 pixels high, so y = 7 is in row 0 and y = 22 in row 1. Row 1, column 15 is
    // 0xA000 + 16 + 15 = 0xA01F. The gap case clicks at x = 236, past the digits of column 5 but
    // short of column 6 at 240.
    const Case cases[] = {
        {"row 0, column 5", {215, 7}, "80", true, 0xA005, 0x80},
        {"more digits keep the low byte", {215, 7}, "1FF", true, 0xA005, 0xFF},
        {"Cancel keeps the byte", {215, 7}, "12", false, 0xA005, 0x55},
        {"text that is no number keeps it", {215, 7}, "zz", true, 0xA005, 0x55},
        {"row 1, column 15", {512, 22}, "0x3c", true, 0xA01F, 0x3C},
        {"the address column", {20, 7}, "12", true, -1, 0},
        {"between two bytes", {60 + 30 * 5 + 26, 7}, "12", true, -1, 0},
        {"below the last row", {215, 16 * 15 + 3}, "12", true, -1, 0},
    };
    for (const Case& c : cases) {
        // Every case starts from the same fill, so the dialog must show 55 and a stray write to
        // another byte stands out.
        std::memset(clSimulatorTestHook::Memory(Machine()) + 0xA000, 0x55, 0x100);
        MessageRecorder messages;
        DialogAnswerer answer(QString::fromLatin1(c.answer), c.accept);
        DoubleClick(c.point);
        Settle();
        if (c.address < 0) {
            EXPECT_FALSE(answer.m_seen) << c.what;
            // A click that hits no byte must leave the whole range as it was, not just the byte
            // nearest to it.
            for (int a = 0xA000; a < 0xA100; ++a) ASSERT_EQ(Machine().Memory()[a], 0x55) << c.what;
            continue;
        }
        ASSERT_TRUE(answer.m_seen) << c.what;
        EXPECT_EQ(answer.m_label, QString::asprintf("%04X", c.address)) << c.what;
        EXPECT_EQ(answer.m_shownValue, "55") << c.what;
        EXPECT_EQ(answer.m_title, "Change Memory Value") << c.what;
        EXPECT_EQ(Machine().Memory()[c.address], c.storedValue) << c.what;
        const QStringList refusal{QStringLiteral("No label named 'zz' in the program.")};
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        EXPECT_EQ(messages.texts, c.answer == std::string_view("zz") ? refusal : QStringList()) << c.what;
    }
}

TEST_F(DataViewTest, EditedByteLightsItsLamps) {
    CRAMledsView leds;
    leds.AttachDocument(&m_doc);
    leds.resize(360, 700);
    leds.show();
    leds.OnInitialUpdate();
    Open(kInternal, 20);
    // With the byte at zero its lamps start dark, so storing 0x80 changes bit 7 alone.
    clSimulatorTestHook::Memory(Machine())[0xA005] = 0x00;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&leds));
    // Recording starts after both windows are exposed, to keep their opening paints out of the
    // lists.
    PaintRecorder ledPaints(leds.viewport(), Machine());
    PaintRecorder dataPaints(&m_view, Machine());

    DialogAnswerer answer("80");
    DoubleClick({215, 7});
    Settle();
    EXPECT_EQ(Machine().Memory()[0xA005], 0x80);
    EXPECT_FALSE(dataPaints.m_rects.empty()) << "the data view redraws for its own edit";
    ASSERT_FALSE(ledPaints.m_rects.empty());
    // The byte's eight lamps span x 80 to 159 and y 10 to 19, ten pixels each. The repaint may be
    // larger but must cover them.
    EXPECT_TRUE(ledPaints.m_rects[0].contains(QRect(80, 10, 80, 10)));
    // Bit 7 of 0xA005: second group of the second row, its last lamp.
    EXPECT_EQ(Render(leds.viewport()).pixel(155, 15), qRgb(255, 0, 0));
}

TEST_F(DataViewTest, GotoBringsTheAddressRowToTheTop) {
    struct Case {
        Range range;
        int rows;
        const char* answer;
        int firstLine;
        bool outOfRange;
    };
    const Case cases[] = {
        {kInternal, 10, "A0FF", 6, false},  // the last page: rows 6 to 15
        {kInternal, 10, "a0f0", 6, false},     {kInternal, 20, "A0F0", 0, false},  // all 16 rows fit
        {kInternal, 10, "A100", 0, true},      {kInternal, 10, "9FFF", 0, true},
        {kExternal, 20, "1234", 0x123, false}, {kExternal, 20, "8000", 0, true},
    };
    for (const Case& c : cases) {
        CDataView view;
        view.AttachDocument(&m_doc);
        view.resize(600, c.rows * 15 + 7);
        view.show();
        view.OnInitialUpdate();
        view.SetRange(QString::fromLatin1(c.range.title), c.range.base, c.range.size);
        // The recorder is shared by the cases; without this an earlier refusal would count against
        // the next one.
        m_messages.texts.clear();
        DialogAnswerer answer(QString::fromLatin1(c.answer));
        view.OnGoto();
        ASSERT_TRUE(answer.m_seen) << c.answer;
        EXPECT_EQ(view.m_scroller.m_firstLine, c.firstLine) << c.answer;
        const QStringList expected =
            c.outOfRange ? QStringList{"Address out of range for this view"} : QStringList{};
        EXPECT_EQ(m_messages.texts, expected) << c.answer;
    }
}

TEST_F(DataViewTest, ContextMenuOffersGotoAndAWatchpointOnTheClickedByte) {
    Open(kInternal, 8);
    // Right-clicks at a point and picks the menu's item `pick` (1 = the first, 0 = none) once it is up.
    const auto contextMenu = [this](QPoint point, int pick) {
        QStringList items;
        QTimer poll;
        poll.setInterval(1);
        // The menu holds up sendEvent until it closes, so it has to be read and answered from a
        // timer that fires meanwhile. The captured locals stay alive because the lambda returns
        // only after that.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            // Stopped before the keys are sent, so that the handler cannot run again and list the
            // items twice.
            poll.stop();
            for (QAction* action : menu->actions()) items << action->text();
            // The first Down selects the first item, so two of them reach the watchpoint entry.
            for (int i = 0; i < pick; ++i) QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, pick > 0 ? Qt::Key_Return : Qt::Key_Escape);
        });
        poll.start();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, m_view.mapToGlobal(point));
        QApplication::sendEvent(&m_view, &event);
        return items;
    };
    // Row 3, on the third byte column: address A032.
    const QPoint onByte((m_view.m_columnLeft[2] + m_view.m_columnRight[2]) / 2, 3 * 15 + 7);

    DialogAnswerer answer("A040");
    EXPECT_EQ(contextMenu(onByte, 1),
              (QStringList{"Goto...", "Watchpoint on A032", "", "Words", "ASCII Column"}));
    EXPECT_TRUE(answer.m_seen);
    // A040 is in row 4, and with 8 of 16 rows visible the first line can go as far as 8, so
    // nothing holds it back.
    EXPECT_EQ(m_view.m_scroller.m_firstLine, 4);

    EXPECT_EQ(contextMenu(QPoint(5, 5), 0),
              (QStringList{"Goto...", "", "Words", "ASCII Column"}));  // the address column
    EXPECT_TRUE(Machine().Stops().Watchpoints().empty());

    // Goto left row 4 on top, where the same point would mean A072 instead of A032.
    m_view.m_scroller.SetFirstLine(0);
    Settle();
    contextMenu(onByte, 2);
    ASSERT_EQ(Machine().Stops().Watchpoints().size(), 1u);
    const clWatchpoint& added = Machine().Stops().Watchpoints()[0];
    EXPECT_EQ(added.m_first, 0xA032);
    EXPECT_EQ(added.m_last, 0xA032);
    EXPECT_EQ(added.m_kind, clWatchKind::Write);
    EXPECT_TRUE(added.m_enabled);
}

TEST_F(DataViewTest, RedrawsForWritesRunEndAndResetButNeverDuringARun) {
    Open(kExternal, 20);
    PaintRecorder paints(&m_view, Machine());
    struct Case {
        const char* what;
        clChangeHint hint;
        bool running;
        bool repaints;
    };
    clChangeHint write;
    write.AddWrite(0xA000);  // outside this view's range: it redraws all the same
    clChangeHint step;
    step.m_registersChanged = step.m_pcChanged = true;
    clChangeHint runEnded;
    runEnded.m_runEnded = true;
    clChangeHint breakpoints;
    breakpoints.m_breakpointsChanged = true;
    clChangeHint reset = step;
    reset.m_reset = true;
    const Case cases[] = {
        {"a write", write, false, true},
        {"a write during a run", write, true, false},
        {"the end of a run", runEnded, false, true},
        {"a step that writes nothing", step, false, false},
        {"a breakpoint toggled", breakpoints, false, false},
        {"a reset", reset, false, true},
    };
    // Right after a reset the trace holds one entry: a moved PC alone must not pass for another reset.
    ASSERT_EQ(Machine().TraceCount(), 1);
    for (const Case& c : cases) {
        paints.Clear();
        // The flag stays set through the update and the flush, so the view decides while the
        // machine counts as running. It is cleared before Settle, and a repaint that was merely
        // put off would still be recorded.
        clSimulatorTestHook::Running(Machine()) = c.running;
        m_view.OnUpdate(&c.hint);
        m_view.FlushRepaint();
        clSimulatorTestHook::Running(Machine()) = false;
        Settle();
        EXPECT_EQ(!paints.m_rects.empty(), c.repaints) << c.what;
    }
    paints.Clear();
    // The hints above were made by hand; this goes through the document, so the view must also be
    // told of a real reset.
    m_doc.OnReset();
    Settle();
    EXPECT_FALSE(paints.m_rects.empty()) << "a reset shows freshly loaded bytes";
}

}  // namespace
