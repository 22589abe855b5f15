/*
 * Clicks on the peripherals view's joystick and switches and checks the machine's input word, its
 * joystick position and the pixels painted afterwards. The fixture attaches a document to a shown
 * view and renders it once before any click. Click points and pixel checks use the same fixed
 * positions, so a change to the view's layout has to be followed in these constants. Input bits
 * are 1 at rest, and choosing a direction or toggling a switch clears one.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "simulator/brontiumdoc.h"
#include "simulator/peripheralsview.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// Centres of the joystick circles and of switch boxes, as drawn (joystick base line at y = 165).
constexpr QPoint kCentre{67, 217}, kUp{67, 187}, kDown{67, 247}, kLeft{37, 217}, kRight{97, 217};
// Boxes start at x = 150 and repeat every 30 pixels; 7 more reaches the middle. Switch 11 is thus
// at 150 + 330 + 7 = 487.
QPoint SwitchBox(int s) {
    return {150 + 30 * s + 7, 217};
}

class PeripheralsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view.AttachDocument(&m_doc);
        m_view.resize(640, 320);
        m_view.show();
        m_view.OnInitialUpdate();
        Render(m_view.viewport());
    }

    void Click(QPoint point) { QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, point); }
    clSimulator& Machine() { return TestMachine(m_doc); }

    CBrontiumDoc m_doc;
    CPeripheralsView m_view;
};

// The cases run on one machine without a reset, so each expects what the earlier ones left behind
// and their order matters. Clicks that hit nothing must repeat the previous values.
TEST_F(PeripheralsViewTest, ClicksSelectTheJoystickAndToggleSwitches) {
    struct Case {
        const char* what;
        QPoint point;
        uint16_t input;
        int joystick;
    };
    // Direction n clears bit n - 1, so left, 3, gives 0xFFFB. Switch s toggles bit s + 4: switch 6
    // turns 0xFFFD into 0xFBFD, and switch 11 is the top bit.
    const Case cases[] = {
        {"left circle", kLeft, 0xFFFB, 3},
        {"up while left: one direction bit at a time", kUp, 0xFFFE, 1},
        {"gap right of switch 0's box", {165, 217}, 0xFFFE, 1},
        {"centre", kCentre, 0xFFFF, 0},
        {"right edge of the left circle is part of it", {45, 217}, 0xFFFB, 3},
        {"right", kRight, 0xFFF7, 4},
        {"down", kDown, 0xFFFD, 2},
        {"box under R1 clears bit 10", SwitchBox(6), 0xFBFD, 2},
        {"box under R1 again sets it", SwitchBox(6), 0xFFFD, 2},
        {"bottom edge of switch 0's row", {150, 225}, 0xFFED, 2},
        {"last switch", SwitchBox(11), 0x7FED, 2},
        {"even column past the last switch", {517, 217}, 0x7FED, 2},
        {"left of the first switch column", {140, 217}, 0x7FED, 2},
        {"below the switch row", {157, 241}, 0x7FED, 2},
    };
    for (const Case& c : cases) {
        Click(c.point);
        EXPECT_EQ(Machine().Input(), c.input) << c.what;
        EXPECT_EQ(Machine().Joystick(), c.joystick) << c.what;
    }
}

TEST_F(PeripheralsViewTest, DrawsTheSelectedPositionAndCrossedSwitches) {
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    QImage image = Render(m_view.viewport());
    EXPECT_EQ(image.pixel(kCentre), black) << "centre selected after reset";
    EXPECT_EQ(image.pixel(kLeft), white);
    EXPECT_EQ(image.pixel(SwitchBox(0)), black) << "switch bits are 1 after reset: every box crossed";
    EXPECT_EQ(image.pixel(SwitchBox(11)), black);
    // The frames of the timer block and of the I/O block.
    EXPECT_EQ(image.pixel(1, 60), black);
    EXPECT_EQ(image.pixel(226, 60), black);
    EXPECT_EQ(image.pixel(601, 200), black);
    EXPECT_EQ(image.pixel(300, 277), black);

    Click(kLeft);
    Click(SwitchBox(0));
    // The earlier image is a copy, so the clicks show only in a new rendering.
    image = Render(m_view.viewport());
    EXPECT_EQ(image.pixel(kCentre), white);
    EXPECT_EQ(image.pixel(kLeft), black);
    EXPECT_EQ(image.pixel(SwitchBox(0)), white);
    EXPECT_EQ(image.pixel(SwitchBox(1)), black);
}

TEST_F(PeripheralsViewTest, ScrolledClicksHitTheContentUnderTheMouse) {
    m_view.resize(200, 150);
    Settle();
    m_view.verticalScrollBar()->setValue(100);
    m_view.horizontalScrollBar()->setValue(20);
    Render(m_view.viewport());
    // The left circle lies at (37, 217) in the content, so after scrolling by 20 and 100 it
    // appears at (17, 117) in the viewport.
    Click(kLeft - QPoint(20, 100));
    EXPECT_EQ(Machine().Joystick(), 3);
}

}  // namespace
