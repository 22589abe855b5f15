// What assistive technology reads of the painted views through Qt's accessibility interfaces.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <algorithm>
#include <iterator>

#include "model/emulator/emu_core.h"
#include "simulator/brontiumdisassemblyview.h"
#include "simulator/dataview.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/peripheralsview.h"
#include "simulator/ramledsview.h"
#include "simulator/registersview.h"
#include "simulator/traceview.h"
#include "simulator/viewaccessible.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// The document belongs to the fixture while the views are locals of the test bodies, so a view is
// destroyed before the document it is attached to.
class AccessibilityTest : public ::testing::Test {
protected:
    AccessibilityTest() {
        // Comes before the first query for a view's interface, because Qt asks the installed
        // factories when an interface is first wanted and then keeps what it got.
        InstallViewAccessibility();
        LoadProgram(doc, 0x0000, {0xF3, 0x00, 0x00});  // 0000  JMP 0x0000
    }

    template <class View>
    QAccessibleInterface* Show(View& view) {
        // The order matters: the view needs its document before the initial update, and its size
        // before the painting that sets the item positions.
        view.AttachDocument(&doc);
        view.resize(600, 300);
        view.show();
        view.OnInitialUpdate();
        // Painting finds the places the items stand at.
        Render(&view);
        return QAccessible::queryAccessibleInterface(&view);
    }

    static QString Name(QAccessibleInterface* item) { return item->text(QAccessible::Name); }
    static QString Value(QAccessibleInterface* item) { return item->text(QAccessible::Value); }

    CBrontiumDoc doc;
};

TEST_F(AccessibilityTest, RegistersViewTellsEachRegisterAndFlagWithItsValue) {
    CRegistersView view;
    QAccessibleInterface* iface = Show(view);
    ASSERT_NE(iface, nullptr);
    clSimulator& m = TestMachine(doc);
    // Written after Show has painted, and nothing paints again before the reads below, so the
    // expected texts must come from the machine at the moment of the query.
    clSimulatorTestHook::State(m).m_registers[REG_R0] = 0x1234;
    clSimulatorTestHook::State(m).m_registers[REG_PS] = 0x20;  // C set
    ASSERT_GE(iface->childCount(), CRegistersView::kNofItems);
    EXPECT_EQ(Name(iface->child(0)), "PC");
    EXPECT_EQ(Name(iface->child(3)), "R0");
    EXPECT_EQ(Value(iface->child(3)), "1234");
    EXPECT_EQ(iface->child(3)->parent(), iface);
    // Parent and index must lead back to the same place, since a screen reader walks the tree in
    // both directions.
    EXPECT_EQ(iface->indexOfChild(iface->child(3)), 3);
    // Flag cells from the left: U D C X V Z N I.
    QAccessibleInterface* carry = iface->child(CRegistersView::kFirstFlagItem + 2);
    EXPECT_EQ(Name(carry), "C flag");
    EXPECT_EQ(Value(carry), "1");
    EXPECT_EQ(carry->role(), QAccessible::CheckBox);
    EXPECT_TRUE(carry->state().checked);
    // The leftmost cell is U, bit 7, which is clear in 0x20. Bit 5 is the third cell, hence the
    // offset of 2 for C above.
    EXPECT_FALSE(iface->child(CRegistersView::kFirstFlagItem)->state().checked);
    QAccessibleInterface* box = iface->child(CRegistersView::kFirstBoxItem);
    EXPECT_EQ(Name(box), "Break on access 0x9000-0x9FFF");
    // Compared with the machine's own setting, so the test doesn't depend on the default.
    EXPECT_EQ(box->state().checked, m.BreakOnAccess(false));
    EXPECT_EQ(Name(iface->child(CRegistersView::kFirstSelectorItem + 1)), "Vector base 0xFFF0");
    // The item sits where the view draws its row.
    EXPECT_EQ(iface->child(3)->rect().top(),
              view.mapToGlobal(QPoint(0, view.m_rowTop[3])).y() + view.viewport()->pos().y());
    // A change shows at the next read.
    clSimulatorTestHook::State(m).m_registers[REG_R0] = 0x0042;
    EXPECT_EQ(Value(iface->child(3)), "0042");
}

TEST_F(AccessibilityTest, DisassemblyTellsTheCurrentLine) {
    CDisassemblyView view;
    QAccessibleInterface* iface = Show(view);
    // The focus child is how the view points out its current item; here it must be the first line
    // of the listing.
    QAccessibleInterface* current = iface->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(Name(current).startsWith(QString::fromLatin1(doc.Machine().Listing()[0].Text())));
    EXPECT_EQ(Value(current), "current line");
    // The view's own value ends with the current line's value, so a reader that asks the view
    // alone still hears it.
    EXPECT_TRUE(Value(iface).endsWith(": current line"));
    EXPECT_EQ(Value(iface->child(1)), "");
}

TEST_F(AccessibilityTest, DataViewTellsTheByteAtTheCursor) {
    CDataView view;
    Show(view);
    // The range changes after Show has painted, so the view is rendered again below before its
    // column positions are used.
    view.SetRange("Internal RAM data", 0xA000, 256);
    clSimulatorTestHook::Memory(TestMachine(doc))[0xA013] = 0x5A;
    Render(&view);
    // A click on a byte moves the cursor there.
    const int x = (view.m_columnLeft[3] + view.m_columnRight[3]) / 2;
    // One line height plus 3 pixels down falls in the second row, and x is the middle of column 3.
    // With 16 bytes to a row that is 0xA000 + 0x10 + 3 = 0xA013.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, view.m_lineHeight + 3));
    EXPECT_EQ(view.CursorAddress(), 0xA013);
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(&view)->focusChild();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Name(cell), "A013");
    EXPECT_EQ(Value(cell), "5A");
}

TEST_F(AccessibilityTest, TraceTellsItsLinesAndLampsTheirRows) {
    CTraceView trace;
    QAccessibleInterface* iface = Show(trace);
    doc.OnStep();
    doc.OnStep();
    ASSERT_GE(doc.Machine().TraceCount(), 2);
    EXPECT_GE(trace.AccessibleItemCount(), 2);
    for (int i = 0; i < trace.AccessibleItemCount(); ++i) EXPECT_EQ(Name(iface->child(i)), trace.LineText(i));

    CRAMledsView lamps;
    // A row holds four bytes, so child 1 starts at 0xA000 + 4.
    QAccessibleInterface* row = Show(lamps)->child(1);
    const uint8_t bytes[] = {0x81, 0x00, 0xFF, 0x02};
    std::copy(std::begin(bytes), std::end(bytes), clSimulatorTestHook::Memory(TestMachine(doc)) + 0xA004);
    EXPECT_EQ(Name(row), "Lamps A004-A007");
    // The lowest bit stands leftmost: 0x02 reads 01000000. 0x81 reads the same from both ends, so
    // the last byte is the one that proves the order.
    EXPECT_EQ(Value(row), "10000001 00000000 11111111 01000000");
}

TEST_F(AccessibilityTest, PeripheralsTellTheJoystickAndSwitches) {
    CPeripheralsView view;
    QAccessibleInterface* iface = Show(view);
    doc.Edit(&clSimulator::SelectJoystick, 3);
    doc.Edit(&clSimulator::ToggleSwitch, 0);
    EXPECT_EQ(Name(iface->child(0)), "Joystick");
    EXPECT_EQ(Value(iface->child(0)), "left");
    EXPECT_EQ(Name(iface->child(1)), "Switch 4");
    // The expected state is taken from bit 4 of the input, and the switch is toggled once more
    // below so that the two are compared after a change as well.
    EXPECT_EQ(iface->child(1)->state().checked, bool(doc.Machine().Input() & 0x0010));
    doc.Edit(&clSimulator::ToggleSwitch, 0);
    EXPECT_EQ(iface->child(1)->state().checked, bool(doc.Machine().Input() & 0x0010));
    // The index just past the items that take the focus leads to the readouts, which are told too.
    EXPECT_EQ(Name(iface->child(CPeripheralsView::kNofFocusItems)), "Cycle Count");
}

}  // namespace
