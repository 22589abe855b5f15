#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "simulator/brontiumdoc.h"
#include "simulator/dataview.h"
#include "simulator/peripheralsview.h"
#include "simulator/ramledsview.h"
#include "simulator/registersview.h"
#include "simulator/runspeed.h"
#include "simulator/traceview.h"
#include "simulator/viewoptions.h"
#include "tests/desktop/desktop_test_support.h"
#include "tests/desktop/view_test_support.h"

namespace {

// A run's speed (0 = full speed) and View > Follow During Runs.
struct RunWay {
    int rate;
    bool follow;
};

// Views that follow every step repaint while a program runs; at full speed the data and trace views wait
// for its end unless Follow During Runs is on, at a set speed they follow every step as well.
class ViewsDuringRun : public ::testing::TestWithParam<RunWay> {
protected:
    void TearDown() override {
        CRunSpeed::SetStepsPerSecond(0);
        CViewOptions::SetFollowDuringRuns(false);
    }
};

TEST_P(ViewsDuringRun, LampsRegistersAndPeripheralsFollowTheRunTraceAndDataAtASetSpeedOrFollowing) {
    const int rate = GetParam().rate;
    const bool follow = rate > 0 || GetParam().follow;
    CRunSpeed::SetStepsPerSecond(rate);
    CViewOptions::SetFollowDuringRuns(GetParam().follow);
    CBrontiumDoc doc;
    clSimulator& machine = TestMachine(doc);
    LoadProgram(doc, 0x0000,
                {
                    0x54,              // 0000  ADDQ R0, #1
                    0xBC, 0x00, 0xA0,  // 0001  ST.B R0, (0xA000)
                    0xF3, 0x00, 0x00,  // 0004  JMP 0x0000
                });

    CRAMledsView leds;
    CRegistersView registers;
    CPeripheralsView peripherals;
    CDataView data;
    CTraceView trace;
    QWidget* widgets[] = {&leds, &registers, &peripherals, &data, &trace};
    CBrontiumView* views[] = {&leds, &registers, &peripherals, &data, &trace};
    for (int i = 0; i < 5; ++i) {
        views[i]->AttachDocument(&doc);
        widgets[i]->resize(400, 300);
        widgets[i]->show();
        views[i]->OnInitialUpdate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widgets[i]));
    }
    data.SetRange("Internal RAM data", 0xA000, 256);
    Settle();

    PaintRecorder ledPaints(leds.viewport(), machine);
    PaintRecorder registerPaints(registers.viewport(), machine);
    PaintRecorder peripheralPaints(peripherals.viewport(), machine);
    PaintRecorder dataPaints(&data, machine);
    PaintRecorder tracePaints(&trace, machine);

    QTimer::singleShot(200, &doc, [&doc] { doc.OnHalt(); });
    doc.OnRun();
    ASSERT_TRUE(WaitForRunEnd(doc));
    Settle();

    EXPECT_GT(machine.InstructionCount(), rate == 0 ? 1000 : 2);
    EXPECT_GT(ledPaints.m_whileRunning, 0);
    EXPECT_GT(registerPaints.m_whileRunning, 0);
    EXPECT_GT(peripheralPaints.m_whileRunning, 0);
    EXPECT_EQ(dataPaints.m_whileRunning > 0, follow);
    EXPECT_EQ(tracePaints.m_whileRunning > 0, follow);
    EXPECT_FALSE(dataPaints.m_rects.empty()) << "the end of the run brings the data view up to date";
    EXPECT_FALSE(tracePaints.m_rects.empty());
    // Trace lines are wider than the view: its horizontal scroll bar takes the room of a line.
    EXPECT_EQ(trace.m_scroller.m_nofVisibleLines, (300 - CMultiLineHelper::kScrollBarWidth) / 15);
    EXPECT_EQ(trace.LineText(0), QString::fromStdString(machine.TraceEntry(0)));
}

INSTANTIATE_TEST_SUITE_P(FullAndSetSpeed, ViewsDuringRun,
                         ::testing::Values(RunWay{0, false}, RunWay{100, false}, RunWay{0, true}));

}  // namespace
