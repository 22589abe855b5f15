// The Debug toolbar: the commands' own actions with tooltips and drawn icons, the speed box in step with
// Debug > Run Speed, hidden until View > Toolbar shows it, and its place kept with the workspace.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QComboBox>
#include <QSettings>

#include "simulator/brontium.h"
#include "simulator/debugtoolbar.h"
#include "simulator/mainfrm.h"
#include "simulator/runspeed.h"
#include "simulator/startuplayout.h"

namespace {

class DebugToolBarTest : public ::testing::Test {
protected:
    void TearDown() override {
        CRunSpeed::SetStepsPerSecond(0);
        QSettings().remove("Workspace");
    }
};

TEST_F(DebugToolBarTest, ButtonsAreTheCommandsWithTheirKeysAndIcons) {
    CBrontiumApp app;
    ASSERT_TRUE(app.InitInstance());
    const QList<QAction*> buttons = app.DebugToolBar()->actions();
    const struct {
        Command command;
        const char* tip;
    } kButtons[] = {{Command::Run, "Run (F5)"},
                    {Command::Step, "Step (F10)"},
                    {Command::StepOver, "Step Over (F8)"},
                    {Command::StepOut, "Step Out (Shift+F8)"},
                    {Command::StepBack, "Step Back (Ctrl+F10)"},
                    {Command::RunBack, "Run Back (Ctrl+F5)"},
                    {Command::Halt, "Halt (Shift+F5)"},
                    {Command::Reset, "Reset"}};
    int i = 0;
    for (const auto& button : kButtons) {
        SCOPED_TRACE(button.tip);
        EXPECT_EQ(buttons.at(i), app.Action(button.command));
        EXPECT_EQ(buttons.at(i)->toolTip(), button.tip);
        // Drawn at the device pixels asked for, not scaled from one bitmap.
        const QPixmap sharp = buttons.at(i)->icon().pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(sharp.size(), QSize(32, 32));
        EXPECT_FALSE(sharp.toImage().allGray());
        ++i;
    }
    // Enable rules are the commands': nothing runs, so Halt is off.
    EXPECT_FALSE(app.Action(Command::Halt)->isEnabled());
}

TEST_F(DebugToolBarTest, TheSpeedBoxAndTheRunSpeedItemsMoveTogether) {
    CBrontiumApp app;
    ASSERT_TRUE(app.InitInstance());
    QComboBox* box = app.DebugToolBar()->SpeedBox();
    QActionGroup* items = app.Commands().SpeedActions();
    ASSERT_EQ(box->count(), 11);
    EXPECT_EQ(box->currentText(), QStringLiteral("Full Speed"));

    items->actions().at(5)->trigger();
    EXPECT_EQ(box->currentText(), QStringLiteral("20 steps/s"));
    box->setCurrentIndex(10);
    emit box->activated(10);
    EXPECT_EQ(CRunSpeed::StepsPerSecond(), 1000);
    EXPECT_EQ(items->checkedAction()->text(), QStringLiteral("1000 steps/s"));
}

TEST_F(DebugToolBarTest, HiddenAtFirstStartAndViewToolbarIsKeptAtOnce) {
    // Each session ends without saving its workspace: the choice must be kept when it is made.
    for (const bool hiddenAtStart : {true, false}) {
        SCOPED_TRACE(hiddenAtStart);
        CBrontiumApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.DebugToolBar()->isHidden(), hiddenAtStart);
        EXPECT_EQ(app.Action(Command::ShowToolbar)->isChecked(), !hiddenAtStart);
        app.Action(Command::ShowToolbar)->trigger();
        EXPECT_EQ(app.DebugToolBar()->isHidden(), !hiddenAtStart);
        app.Commands().UpdateCommandStates();
        EXPECT_EQ(app.Action(Command::ShowToolbar)->isChecked(), hiddenAtStart);
    }
    CBrontiumApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.DebugToolBar()->isHidden());
}

TEST_F(DebugToolBarTest, ThePlaceKeptWithTheWorkspaceKeepsItShown) {
    {
        CBrontiumApp app;
        ASSERT_TRUE(app.InitInstance());
        app.Action(Command::ShowToolbar)->trigger();
        app.Layout().SaveWorkspace();
    }
    CBrontiumApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_FALSE(app.DebugToolBar()->isHidden());
}

}  // namespace
