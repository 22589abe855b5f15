// What changed, highlighted: the registers, flags and bytes that the last step, run or step back changed
// are marked and drawn on the changed colour, cleared at the next step or run, and View > Highlight
// Changes off draws exactly what the views drew without it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "simulator/brontiumdoc.h"
#include "simulator/dataview.h"
#include "simulator/machine/program_file.h"
#include "simulator/registersview.h"
#include "simulator/viewoptions.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// Stores R0's low byte at 0xA010 (then R0 at 0xA020 as a word), clears R1 (Z set), and loops.
constexpr char kHighlightProgram[] = R"(
        .org    0x0000
start:  LD.W    R0, #0x1234
        ST.B    0xA010, R0
        ST.W    0xA020, R0
        CLR     R1
loop:   JMP     loop
)";

bool Has(const QImage& image, QColor colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) return true;
        }
    }
    return false;
}

class ChangeHighlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        CViewOptions::SetHighlightChanges(true);
        ASSERT_TRUE(LoadAssembledSource(kHighlightProgram, "t.s", TestMachine(m_doc), m_doc).empty());
        m_doc.Edit(&clSimulator::SetRegister, REG_R1, uint16_t{7});
    }
    void TearDown() override { CViewOptions::SetHighlightChanges(true); }

    const CChangeMarks& Marks() const { return m_doc.Changes(); }

    MessageRecorder m_messages;
    CBrontiumDoc m_doc;
};

TEST_F(ChangeHighlightTest, AStepMarksWhatItChangedAndTheNextStepClearsIt) {
    m_doc.OnStep();  // LD.W R0, #0x1234
    EXPECT_TRUE(Marks().RegisterChanged(REG_R0));
    EXPECT_TRUE(Marks().RegisterChanged(REG_PC));
    EXPECT_FALSE(Marks().RegisterChanged(REG_R1));
    EXPECT_FALSE(Marks().RegisterChanged(REG_SP));

    m_doc.OnStep();  // ST.B 0xA010, R0
    EXPECT_FALSE(Marks().RegisterChanged(REG_R0)) << "R0 did not change in this step";
    EXPECT_TRUE(Marks().ByteChanged(0xA010));
    EXPECT_FALSE(Marks().ByteChanged(0xA011));

    m_doc.OnStep();  // ST.W 0xA020, R0
    EXPECT_FALSE(Marks().ByteChanged(0xA010));
    EXPECT_TRUE(Marks().ByteChanged(0xA020));
    EXPECT_TRUE(Marks().ByteChanged(0xA021));

    m_doc.OnStep();  // CLR R1: R1 and the Z flag (PS bit 2)
    EXPECT_TRUE(Marks().RegisterChanged(REG_R1));
    EXPECT_TRUE(Marks().FlagChanged(2));
    EXPECT_FALSE(Marks().ByteChanged(0xA020));

    // Going back is a stop too: it marks what it put back.
    m_doc.OnStepBack();
    EXPECT_TRUE(Marks().RegisterChanged(REG_R1));
    EXPECT_TRUE(Marks().FlagChanged(2));
}

TEST_F(ChangeHighlightTest, ARunMarksEverythingItChangedAtItsEndAndEditsAreNotTheProgramsChanges) {
    // The user's own edit before the run is no change of the program's.
    m_doc.Edit(&clSimulator::PokeByte, uint16_t{0xA030}, uint8_t{0x55});
    m_doc.Edit(&clSimulator::SetRegister, REG_R3, uint16_t{0x4444});
    m_doc.OnStep();
    m_doc.OnRun();
    EXPECT_FALSE(Marks().RegisterChanged(REG_PC)) << "a run's start clears the marks";
    QTest::qWait(30);
    m_doc.OnHalt();
    ASSERT_TRUE(WaitForRunEnd(m_doc));
    EXPECT_TRUE(Marks().ByteChanged(0xA010));
    EXPECT_TRUE(Marks().ByteChanged(0xA021));
    EXPECT_TRUE(Marks().RegisterChanged(REG_R1));
    EXPECT_FALSE(Marks().RegisterChanged(REG_R0)) << "set by the step before the run";
    EXPECT_FALSE(Marks().RegisterChanged(REG_R3));
    EXPECT_FALSE(Marks().ByteChanged(0xA030));
}

TEST_F(ChangeHighlightTest, ViewsDrawTheMarksOnTheChangedColourAndExactlyAsBeforeWhenOff) {
    CRegistersView registers;
    registers.AttachDocument(&m_doc);
    registers.OnInitialUpdate();
    CDataView data;
    ShowInternalRam(data, m_doc, 600, 20);
    Settle();
    const QImage registersBefore = DrawnImage(registers);
    const QImage dataBefore = Render(&data);
    const QColor changed = CViewOptions::ChangedColour();
    EXPECT_FALSE(Has(registersBefore, changed));

    m_doc.OnStep();
    m_doc.OnStep();
    Settle();
    EXPECT_TRUE(Has(DrawnImage(registers), changed));
    const QImage dataMarked = Render(&data);
    // Row 1, byte column 0: 0xA010.
    EXPECT_EQ(dataMarked.pixelColor(data.m_columnLeft[0] + 1, 15 + 1), changed);
    EXPECT_NE(dataMarked.pixelColor(data.m_columnLeft[1] + 1, 15 + 1), changed);

    // Off: the drawing of the same state without the marks, which also equals an unmarked drawing.
    CViewOptions::SetHighlightChanges(false);
    const QImage registersOff = DrawnImage(registers);
    EXPECT_FALSE(Has(registersOff, changed));
    EXPECT_FALSE(Has(Render(&data), changed));
    m_doc.OnStepBack();
    m_doc.OnStepBack();
    Settle();
    EXPECT_EQ(DrawnImage(registers), registersBefore);
    EXPECT_EQ(Render(&data), dataBefore);
}

}  // namespace
