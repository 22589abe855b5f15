// Runs at a set speed: the same machine as stepping, Halt and breakpoints, the status bar, every view
// following the steps, and the speed kept between sessions.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QMdiArea>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "simulator/brontium.h"
#include "simulator/commandtable.h"
#include "simulator/documentmanager.h"
#include "simulator/mainfrm.h"
#include "simulator/runspeed.h"
#include "simulator/settingskeys.h"
#include "tests/desktop/desktop_test_support.h"

namespace {

// The start-up document and a second one, each holding a loop that writes memory.
class RunSpeedTest : public ::testing::Test {
protected:
    RunSpeedTest() {
        EXPECT_TRUE(app.InitInstance());
        first = app.StartupDocument();
        second = app.Documents().OnFileNew();
        for (CBrontiumDoc* doc : {first, second}) LoadWritingLoop(*doc);
    }
    ~RunSpeedTest() override {
        for (CBrontiumDoc* doc : {first, second}) doc->OnHalt();
        CRunSpeed::SetStepsPerSecond(0);
    }

    // Picks a speed as the Run Speed submenu does.
    void ChooseSpeed(int rate) {
        for (QAction* action : app.Commands().SpeedActions()->actions())
            if (action->data().toInt() == rate) action->trigger();
        ASSERT_EQ(CRunSpeed::StepsPerSecond(), rate);
    }
    static long long Count(const CBrontiumDoc* doc) { return doc->Machine().InstructionCount(); }
    // The trace's instruction entries, oldest first, without the run's own "RUN" and "HALT".
    static std::vector<std::string> Instructions(const CBrontiumDoc* doc) {
        std::vector<std::string> entries;
        const clSimulator& m = doc->Machine();
        for (int k = m.TraceCount() - 1; k >= 0; --k) {
            std::string entry = m.TraceEntry(k);
            if (entry != "RUN" && entry != "HALT") entries.push_back(std::move(entry));
        }
        return entries;
    }

    CBrontiumApp app;
    CBrontiumDoc* first = nullptr;
    CBrontiumDoc* second = nullptr;
};

TEST_F(RunSpeedTest, ARunAtASetSpeedLeavesTheMachineAsStepping) {
    // The second document, the newest, is the active one, whose run the status bar shows.
    ASSERT_EQ(app.ActiveDocument(), second);
    ChooseSpeed(100);
    second->OnRun();
    EXPECT_EQ(app.MainFrame()->RunStatusText(), QStringLiteral("Running at 100 steps/s"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count(second) >= 50; }, 10000));
    second->OnHalt();
    ASSERT_FALSE(second->IsRunning());
    const long long steps = Count(second);
    for (long long i = 0; i < steps; ++i) first->OnStep();

    const clSimulator& ran = second->Machine();
    const clSimulator& stepped = first->Machine();
    EXPECT_EQ(ran.Registers(), stepped.Registers());
    EXPECT_TRUE(std::equal(ran.Memory(), ran.Memory() + clSimulator::kMemorySize, stepped.Memory()));
    EXPECT_EQ(Count(first), Count(second));
    EXPECT_EQ(Instructions(first), Instructions(second));
}

TEST_F(RunSpeedTest, HaltAndABreakpointEndARunAtASetSpeed) {
    ChooseSpeed(200);
    first->OnRun();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count(first) >= 3; }, 10000));
    first->OnHalt();
    EXPECT_FALSE(first->IsRunning());
    EXPECT_EQ(first->Machine().StopReason().m_kind, clStopKind::Halted);
    const long long halted = Count(first);
    QTest::qWait(50);
    EXPECT_EQ(Count(first), halted);

    second->Edit(&clSimulator::ToggleBreakpoint, uint16_t{0x0004});
    second->OnRun();
    ASSERT_TRUE(WaitForRunEnd(*second));
    EXPECT_EQ(second->Machine().StopReason().m_kind, clStopKind::Breakpoint);
    EXPECT_EQ(second->Machine().Registers()[REG_PC], 0x0004);
    EXPECT_EQ(Count(second), 2);
}

// A restart reads the kept speed; what is not one of the offered speeds means full speed.
TEST(RunSpeedSetting, KeptBetweenSessions) {
    struct Case {
        QVariant kept;
        int rate;
    };
    for (const Case& c : {Case{20, 20}, Case{"1000", 1000}, Case{"fast", 0}, Case{7, 0}, Case{-5, 0}}) {
        CBrontiumApp app;
        // After the application has named where its settings go.
        QSettings().setValue(QLatin1String(SettingsKeys::kRunSpeed), c.kept);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(CRunSpeed::StepsPerSecond(), c.rate) << c.kept.toString().toStdString();
        const QAction* checked = app.Commands().SpeedActions()->checkedAction();
        ASSERT_NE(checked, nullptr);
        EXPECT_EQ(checked->data().toInt(), c.rate);
    }
    {
        CBrontiumApp app;
        ASSERT_TRUE(app.InitInstance());
        app.Commands().SpeedActions()->actions().at(5)->trigger();
    }
    CRunSpeed::Load();
    EXPECT_EQ(CRunSpeed::StepsPerSecond(), 20);
    CRunSpeed::SetStepsPerSecond(0);
}

}  // namespace
