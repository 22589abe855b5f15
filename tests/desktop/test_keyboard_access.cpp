// Keyboard access to the painted controls: Tab through the registers view's places, Space and Enter on
// them; in the peripherals view Tab between the joystick and the switches, the arrow keys on the
// joystick, Space and the label keys on the switches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "model/emulator/emu_core.h"
#include "simulator/peripheralsview.h"
#include "simulator/registersview.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// Shows view in a window of its own and gives it the focus as Tab would.
template <class View>
void FocusByTab(View& view, CBrontiumDoc& doc) {
    view.AttachDocument(&doc);
    view.resize(700, 400);
    view.show();
    view.OnInitialUpdate();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    DrawnImage(view);
    // The window's activation gave it the focus already: that focus came by no key.
    view.clearFocus();
    view.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view.hasFocus());
}

TEST(KeyboardAccessTest, TabVisitsEveryPlaceOfTheRegistersViewAndSpaceOrEnterActsOnIt) {
    CBrontiumDoc doc;
    CRegistersView view;
    FocusByTab(view, doc);
    clSimulator& m = TestMachine(doc);
    EXPECT_EQ(view.FocusItem(), 0);
    for (int item = 1; item < CRegistersView::kNofItems; ++item) {
        QTest::keyClick(&view, Qt::Key_Tab);
        EXPECT_EQ(view.FocusItem(), item);
    }
    for (int item = CRegistersView::kNofItems - 2; item >= 0; --item) {
        QTest::keyClick(&view, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(view.FocusItem(), item);
    }

    // Space on a register does nothing.
    const uint16_t pc = m.Registers()[REG_PC];
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(m.Registers()[REG_PC], pc);

    // The first flag cell is U, PS bit 7.
    for (int i = 0; i < CRegistersView::kFirstFlagItem; ++i) QTest::keyClick(&view, Qt::Key_Tab);
    const uint16_t ps = m.Registers()[REG_PS];
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(m.Registers()[REG_PS], ps ^ 0x80);

    for (int i = CRegistersView::kFirstFlagItem; i < CRegistersView::kFirstBoxItem; ++i)
        QTest::keyClick(&view, Qt::Key_Tab);
    const bool low = m.BreakOnAccess(false);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_NE(m.BreakOnAccess(false), low);

    for (int i = CRegistersView::kFirstBoxItem; i <= CRegistersView::kFirstSelectorItem; ++i)
        QTest::keyClick(&view, Qt::Key_Tab);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(m.Registers()[REG_VBASE], 0xFFF0);

    // Enter edits the focused register.
    while (view.FocusItem() > 3) QTest::keyClick(&view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(view.FocusItem(), 3);
    DialogAnswerer answer("1234");
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(answer.m_seen);
    EXPECT_EQ(m.Registers()[REG_R0], 0x1234);
}

TEST(KeyboardAccessTest, ArrowKeysPointTheFocusedJoystickAndKeysToggleSwitches) {
    CBrontiumDoc doc;
    CPeripheralsView view;
    FocusByTab(view, doc);
    const clSimulator& m = doc.Machine();
    EXPECT_EQ(view.FocusItem(), CPeripheralsView::kJoystickItem);
    const struct {
        Qt::Key key;
        int position;
    } arrows[] = {
        {Qt::Key_Up, 1}, {Qt::Key_Left, 3}, {Qt::Key_Down, 2}, {Qt::Key_Right, 4}, {Qt::Key_Space, 0}};
    for (const auto& arrow : arrows) {
        QTest::keyClick(&view, arrow.key);
        EXPECT_EQ(m.Joystick(), arrow.position);
    }

    // Tab reaches switch 0 (labelled 4); Space toggles it.
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.FocusItem(), 1);
    const uint16_t input = m.Input();
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(m.Input(), input ^ 0x0010);
    // The arrow keys no longer point the joystick while a switch has the focus.
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(m.Joystick(), 0);
    // A label key toggles its switch wherever the focus is: A is input bit 10, 3 is no switch.
    QTest::keyClick(&view, Qt::Key_A);
    EXPECT_EQ(m.Input(), input ^ 0x0410);
    QTest::keyClick(&view, Qt::Key_3);
    EXPECT_EQ(m.Input(), input ^ 0x0410);
    // Past the last switch Tab leaves the view's places.
    for (int i = 0; i < CPeripheralsView::kNofSwitches + 2; ++i) QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(view.FocusItem(), CPeripheralsView::kNofFocusItems - 1);
}

TEST(KeyboardAccessTest, ArrowKeysScrollThePeripheralsViewWhenTheFocusCameByMouse) {
    CBrontiumDoc doc;
    CPeripheralsView view;
    view.AttachDocument(&doc);
    view.resize(200, 100);
    view.show();
    view.OnInitialUpdate();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(doc.Machine().Joystick(), 0);
    EXPECT_GT(view.ContentOffset().y(), 0);
}

}  // namespace
