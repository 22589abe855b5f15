#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <cstring>
#include <set>
#include <utility>

#include "simulator/brontiumdoc.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/ramledsview.h"
#include "simulator/runspeed.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

const QRgb kRed = qRgb(255, 0, 0), kGrey = qRgb(192, 192, 192), kBlack = qRgb(0, 0, 0);

class RamLedsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(clSimulatorTestHook::Memory(Machine()) + 0xA000, 0, 0x100);
        m_view.AttachDocument(&m_doc);
        m_view.resize(360, 700);
        m_view.show();
        m_view.OnInitialUpdate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        Settle();
    }

    clSimulator& Machine() { return TestMachine(m_doc); }
    // The colour at the centre of the lamp in lamp column x, row y.
    static QRgb Lamp(const QImage& image, int x, int y) { return image.pixel(x * 10 + 5, y * 10 + 5); }

    CBrontiumDoc m_doc;
    CRAMledsView m_view;
};

TEST_F(RamLedsViewTest, EachBitHasItsLamp) {
    struct Case {
        int address;
        uint8_t value;
        std::set<std::pair<int, int>> lit;  // (column, row)
    };
    const Case cases[] = {
        {0xA000, 0x01, {{0, 0}}},          // bit 0 of the first byte: top left
        {0xA000, 0x80, {{7, 0}}},          // bit 7: eighth lamp of the top row
        {0xA003, 0x01, {{24, 0}}},         // fourth byte: right-most group of the top row
        {0xA004, 0x81, {{0, 1}, {7, 1}}},  // fifth byte starts the second row
        {0xA0FF, 0x80, {{31, 63}}},        // last byte: right-most lamp of the bottom row
    };
    for (const Case& c : cases) {
        std::memset(clSimulatorTestHook::Memory(Machine()) + 0xA000, 0, 0x100);
        clSimulatorTestHook::Memory(Machine())[c.address] = c.value;
        const QImage image = Render(m_view.viewport());
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool lit = c.lit.count({x, y}) > 0;
                ASSERT_EQ(Lamp(image, x, y), lit ? kRed : kGrey)
                    << std::hex << c.address << " = " << int(c.value) << ", lamp " << std::dec << x << ","
                    << y;
            }
        }
    }
}

TEST_F(RamLedsViewTest, GridLinesEveryEightLamps) {
    const QImage image = Render(m_view.viewport());
    for (int x = 0; x <= 320; ++x) EXPECT_EQ(image.pixel(x, 35) == kBlack, x % 80 == 0) << "x " << x;
    for (int y = 0; y <= 640; ++y) EXPECT_EQ(image.pixel(35, y) == kBlack, y % 80 == 0) << "y " << y;
}

TEST_F(RamLedsViewTest, RepaintsOnlyTheLampsOfWrittenInternalRamBytes) {
    PaintRecorder paints(m_view.viewport(), Machine());
    clChangeHint hint;
    hint.AddWrite(0x1234);
    hint.AddWrite(0xA005);
    m_doc.UpdateAllViews(hint);
    Settle();
    ASSERT_EQ(paints.m_rects.size(), 1u);
    EXPECT_EQ(paints.m_rects[0], QRect(80, 10, 80, 10));

    paints.Clear();
    clChangeHint outside;
    outside.AddWrite(0x9FFF);
    outside.AddWrite(0xA100);
    clChangeHint registers;
    registers.m_registersChanged = true;
    m_doc.UpdateAllViews(outside);
    m_doc.UpdateAllViews(registers);
    Settle();
    EXPECT_TRUE(paints.m_rects.empty());

    // Scrolled, the byte's lamps are found where they are on the screen.
    m_view.resize(200, 200);
    Settle();
    m_view.verticalScrollBar()->setValue(m_view.verticalScrollBar()->maximum());
    m_view.horizontalScrollBar()->setValue(100);
    Settle();
    const QPoint offset(m_view.horizontalScrollBar()->value(), m_view.verticalScrollBar()->value());
    ASSERT_GT(offset.y(), 630 - m_view.viewport()->height()) << "the last row is in view";
    paints.Clear();
    clChangeHint last;
    last.AddWrite(0xA0FF);
    m_doc.UpdateAllViews(last);
    Settle();
    ASSERT_EQ(paints.m_rects.size(), 1u);
    EXPECT_EQ(paints.m_rects[0], QRect(240, 630, 80, 10).translated(-offset) & m_view.viewport()->rect());
}

// A run's hint lists a few writes and ranges the rest: the range repaints its bytes' lamps as one
// rectangle, whole rows once it spans more than one, and only its internal-RAM part.
TEST_F(RamLedsViewTest, AWrittenRangeRepaintsTheLampsOfItsInternalRamBytes) {
    struct Case {
        int first, last;
        QRect rect;
    };
    const Case cases[] = {
        {0xA005, 0xA006, QRect(80, 10, 160, 10)},
        {0xA003, 0xA004, QRect(0, 0, 320, 20)},
        {0x9000, 0xA000, QRect(0, 0, 80, 10)},
        {0xA0FF, 0xB000, QRect(240, 630, 80, 10)},
    };
    for (const Case& c : cases) {
        PaintRecorder paints(m_view.viewport(), Machine());
        clChangeHint hint;
        for (int i = 0; i < clChangeHint::kMaxWrites; ++i) hint.AddWrite(0x1000);
        hint.AddWrite(c.first);
        hint.AddWrite(c.last);
        m_doc.UpdateAllViews(hint);
        Settle();
        ASSERT_EQ(paints.m_rects.size(), 1u) << std::hex << c.first;
        EXPECT_EQ(paints.m_rects[0], c.rect) << std::hex << c.first;
    }
}

TEST_F(RamLedsViewTest, ResetRepaintsEveryLamp) {
    PaintRecorder paints(m_view.viewport(), Machine());
    clSimulatorTestHook::Memory(Machine())[0xA080] = 0xFF;  // as a program load would leave it, unannounced
    m_doc.OnReset();
    Settle();
    ASSERT_EQ(paints.m_rects.size(), 1u);
    EXPECT_EQ(paints.m_rects[0], m_view.viewport()->rect());
}

// Whether the first byte's strip shows an orange outline (blended over white or a lamp).
bool FirstByteOutlined(const QImage& image) {
    for (int y = 0; y < CRAMledsView::kLedSize; ++y) {
        for (int x = 0; x < 8 * CRAMledsView::kLedSize; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 60 && c.green() < 215 && c.blue() < 128) return true;
        }
    }
    return false;
}

TEST_F(RamLedsViewTest, AByteWrittenDuringASetSpeedRunIsOutlinedUntilTheOutlineFades) {
    LoadWritingLoop(m_doc);
    CRunSpeed::SetStepsPerSecond(100);
    m_doc.OnRun();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Machine().InstructionCount() >= 3; }, 5000));
    Settle();
    EXPECT_TRUE(FirstByteOutlined(Render(m_view.viewport())));
    m_doc.OnHalt();
    CRunSpeed::SetStepsPerSecond(0);
    QTest::qWait(CRAMledsView::kFadeMs + 200);
    EXPECT_FALSE(FirstByteOutlined(Render(m_view.viewport())));

    // At full speed nothing is outlined: the lamps draw as they always have.
    m_doc.OnRun();
    QTest::qWait(50);
    m_doc.OnHalt();
    Settle();
    EXPECT_FALSE(FirstByteOutlined(Render(m_view.viewport())));
}

}  // namespace
