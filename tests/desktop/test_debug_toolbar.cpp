// The Debug toolbar: the commands' own actions with tooltips and drawn icons, the speed box in step with
// Debug > Run Speed, View > Toolbar, and its place kept with the workspace.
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
    const QStringList tips = {"Run (F5)",           "Step (F10)",      "Step Back (Ctrl+F10)",
                              "Run Back (Ctrl+F5)", "Halt (Shift+F5)", "Reset"};
    const Command commands[] = {Command::Run,     Command::Step, Command::StepBack,
                                Command::RunBack, Command::Halt, Command::Reset};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(buttons.at(i), app.Action(commands[i]));
        EXPECT_EQ(buttons.at(i)->toolTip(), tips[i]);
        // Drawn at the device pixels asked for, not scaled from one bitmap.
        const QPixmap sharp = buttons.at(i)->icon().pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(sharp.size(), QSize(32, 32));
        EXPECT_FALSE(sharp.toImage().allGray());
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

TEST_F(DebugToolBarTest, ViewToolbarHidesItAndTheNextSessionKeepsItHidden) {
    {
        CBrontiumApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_FALSE(app.DebugToolBar()->isHidden());
        app.Action(Command::ShowToolbar)->trigger();
        EXPECT_TRUE(app.DebugToolBar()->isHidden());
        app.Commands().UpdateCommandStates();
        EXPECT_FALSE(app.Action(Command::ShowToolbar)->isChecked());
        app.Layout().SaveWorkspace();
    }
    CBrontiumApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.DebugToolBar()->isHidden());
    EXPECT_FALSE(app.Action(Command::ShowToolbar)->isChecked());
}

}  // namespace
