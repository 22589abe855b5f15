// The registers view: editing registers, flipping PS bits, the break-on-access boxes and the vector base
// selector, driven by mouse events on the positions its own drawing found.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/registersview.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// The row height at the view's 15-pixel font.
constexpr int h = 15;

// Counts the hints the other views of the document receive.
struct HintCounter : QWidget, CBrontiumView {
    void OnUpdate(const clChangeHint* hint) override { hints.push_back(*hint); }
    std::vector<clChangeHint> hints;
};

class RegistersViewTest : public ::testing::Test {
protected:
    RegistersViewTest() {
        view.AttachDocument(&doc);
        other.AttachDocument(&doc);
        view.resize(400, 300);
        view.show();
        view.OnInitialUpdate();
        Render();
        EXPECT_EQ(view.LineHeight(), h);
    }

    // Draws into an image (which also records the hit-test positions).
    QImage Render() { return DrawnImage(view); }

    void DoubleClick(int x, int y) { QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(x, y)); }
    void Click(int x, int y) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(x, y)); }
    int RowMiddle(int row) const { return view.m_rowTop[row] + h / 2; }
    uint16_t& Reg(int index) { return clSimulatorTestHook::State(TestMachine(doc)).m_registers[index]; }

    CBrontiumDoc doc;
    CRegistersView view;
    HintCounter other;
};

TEST_F(RegistersViewTest, DoubleClickOnARowEditsTheRegisterMaskedToItsWidth) {
    struct Case {
        int row;
        int reg;
        const char* typed;
        uint16_t before;
        const char* shown;
        uint16_t after;
        const char* message;  // empty: a number was typed, and every view hears of it
    };
    const Case cases[] = {
        {0, REG_PC, "100", 0x0000, "0000", 0x0100, ""},
        {1, REG_SP, "0xBEEF", 0x1000, "1000", 0xBEEF, ""},
        {2, REG_PS, "1FF", 0x0012, "0012", 0x00FF, ""},
        {6, REG_R3, "12345", 0x0000, "0000", 0x2345, ""},
        {3, REG_R0, "zz", 0x4321, "4321", 0x4321, "No label named 'zz' in the program."},
        {2, REG_PS, "zz", 0x0012, "0012", 0x0012, "'zz' is not a hexadecimal number."},
        {3, REG_R0, "dead_end", 0x4321, "4321", 0x4321, "No label named 'dead_end' in the program."},
        {2, REG_PS, "bad_x", 0x0012, "0012", 0x0012, "'bad_x' is not a hexadecimal number."},
        {3, REG_R0, "#5", 0x4321, "4321", 0x4321,
         "'#5' is not a hexadecimal number or a name of the program."},
    };
    for (const Case& c : cases) {
        Reg(c.reg) = c.before;
        other.hints.clear();
        MessageRecorder messages;
        DialogAnswerer answer(QString::fromLatin1(c.typed));
        DoubleClick(10, RowMiddle(c.row));
        EXPECT_EQ(Reg(c.reg), c.after) << c.typed;
        EXPECT_EQ(answer.m_shownValue, c.shown);
        EXPECT_EQ(answer.m_title, "Change Register Value");
        // A new value tells every view, with only the registers flag set; text that is no number
        // changes nothing, tells nobody and says why.
        if (*c.message == 0) {
            EXPECT_TRUE(messages.texts.isEmpty()) << c.typed;
            ASSERT_EQ(other.hints.size(), 1u) << c.typed;
            EXPECT_TRUE(other.hints[0].m_registersChanged);
            EXPECT_FALSE(other.hints[0].m_pcChanged);
        } else {
            EXPECT_EQ(messages.texts, QStringList{QString::fromLatin1(c.message)}) << c.typed;
            EXPECT_TRUE(other.hints.empty());
        }
    }
}

TEST_F(RegistersViewTest, CancelLeavesTheRegister) {
    Reg(REG_R1) = 0x5555;
    DialogAnswerer cancel(QStringLiteral("1"), false);
    DoubleClick(10, RowMiddle(4));
    EXPECT_EQ(Reg(REG_R1), 0x5555);
    EXPECT_TRUE(other.hints.empty());
}

TEST_F(RegistersViewTest, EditsEndTheRecordedHistory) {
    MessageRecorder messages;  // the random memory may lead the steps where no instruction starts
    auto stepTwice = [this] {
        doc.OnStep();
        doc.OnStep();
        ASSERT_EQ(doc.Machine().StepsBack(), 2);
    };
    stepTwice();
    {
        DialogAnswerer answer(QStringLiteral("100"));
        DoubleClick(10, RowMiddle(3));
    }
    EXPECT_EQ(doc.Machine().StepsBack(), 0) << "a register set";
    stepTwice();
    DoubleClick(view.m_flagsLeft + 2 * h + 7, RowMiddle(2));
    EXPECT_EQ(doc.Machine().StepsBack(), 0) << "a flag flipped";
}

TEST_F(RegistersViewTest, DoubleClickOnAFlagCellFlipsThatPsBit) {
    const int start = view.m_flagsLeft;
    // Cell k covers start + (k + 1) h .. start + (k + 2) h and shows bit 7 - k; the gap before "U" is k 0.
    struct Case {
        int x;
        uint16_t bit;
    };
    const Case cases[] = {
        {start + 6 * h + 7, 0x04},  // Z
        {start + 8 * h + 7, 0x01},  // I
        {start + 1 * h + 2, 0x80},  // U
        {start + 5, 0x80},          // the gap
    };
    for (const Case& c : cases) {
        Reg(REG_PS) = 0x00;
        DoubleClick(c.x, RowMiddle(2));
        EXPECT_EQ(Reg(REG_PS), c.bit) << c.x;
        DoubleClick(c.x, RowMiddle(2));
        EXPECT_EQ(Reg(REG_PS), 0x00) << c.x;
    }
    // Right of the last cell there is no bit.
    DoubleClick(start + 9 * h + 7, RowMiddle(2));
    EXPECT_EQ(Reg(REG_PS), 0x00);
}

TEST_F(RegistersViewTest, SetFlagsAreBlackAndClearOnesGreyAndTheRowsBelowStayBlack) {
    Reg(REG_PS) = 0x04;  // Z set, I clear
    const QImage image = Render();
    auto darkest = [&](int x0, int x1, int y0, int y1) {
        int least = 255;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    const int top = view.m_rowTop[2];
    const int start = view.m_flagsLeft;
    EXPECT_LT(darkest(start + 6 * h, start + 7 * h, top, top + h), 0x20);   // Z: black
    const int clear = darkest(start + 8 * h, start + 9 * h, top, top + h);  // I: dark grey
    EXPECT_GE(clear, 0x30);
    EXPECT_LT(clear, 0x80);
    EXPECT_LT(darkest(0, 150, view.m_rowTop[3], view.m_rowTop[3] + h), 0x20);  // R0 in black
}

TEST_F(RegistersViewTest, ClicksOnTheBoxesSwitchBreakingOnAccess) {
    clSimulator& m = TestMachine(doc);
    Click(view.m_checkLeft + 5, view.m_checkTop[0] + 5);
    EXPECT_FALSE(m.BreakOnAccess(false));
    EXPECT_TRUE(m.BreakOnAccess(true));
    Click(view.m_checkLeft + h, view.m_checkTop[1] + h);  // edges count
    EXPECT_FALSE(m.BreakOnAccess(true));
    Click(view.m_checkLeft + 5, view.m_checkTop[0] + 5);
    EXPECT_TRUE(m.BreakOnAccess(false));
    Click(view.m_checkLeft - 3, view.m_checkTop[1] + 5);
    EXPECT_FALSE(m.BreakOnAccess(true));
    // Every view hears of each change, and of nothing else.
    ASSERT_EQ(other.hints.size(), 3u);
    for (const clChangeHint& hint : other.hints) {
        EXPECT_TRUE(hint.m_controlsChanged);
        EXPECT_FALSE(hint.m_registersChanged);
    }
}

TEST_F(RegistersViewTest, TheVectorBaseSelectorSetsTheBaseAndTracesIt) {
    clSimulator& m = TestMachine(doc);
    const int y = view.m_vectorTop + 7;
    Click(225 + 7, y);
    EXPECT_EQ(Reg(REG_VBASE), 0xFFF0);
    EXPECT_EQ(m.TraceEntry(0), "SET VECTOR BASE 0xFFF0");
    const int entries = m.TraceCount();
    Click(225 + 7, y);  // already chosen
    EXPECT_EQ(m.TraceCount(), entries);
    Click(75 + 7, y);
    EXPECT_EQ(Reg(REG_VBASE), 0x0000);
    EXPECT_EQ(m.TraceEntry(0), "SET VECTOR BASE 0x0000");

    // The next reset starts at the chosen base.
    Click(225, y);
    doc.OnReset();
    EXPECT_EQ(Reg(REG_PC), 0xFFF0);
}

TEST_F(RegistersViewTest, ClicksHitTheContentWhenScrolled) {
    view.resize(120, 60);
    QApplication::processEvents();
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    const int dx = view.horizontalScrollBar()->value();
    ASSERT_GT(dx, 0);
    Reg(REG_PS) = 0;
    DoubleClick(view.m_flagsLeft + 6 * h + 7 - dx, RowMiddle(2));
    EXPECT_EQ(Reg(REG_PS), 0x04);
}

}  // namespace
