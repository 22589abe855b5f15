// The Debug toolbar: Run, Step, Step Over, Step Out, Step Back, Run Back, Halt and Reset (the command table's
// own actions, so their enable rules are the commands') with icons drawn in code and the shortcut in each
// tooltip, and the run speed as a combo box that moves with Debug > Run Speed.
//   auto* toolbar = new CDebugToolBar([&](Command c) { return commands.Action(c); },
//                                     commands.SpeedActions(), &mainFrame);
//   mainFrame.addToolBar(toolbar);
#pragma once

#include <QToolBar>
#include <functional>

#include "simulator/command.h"

class QActionGroup;
class QComboBox;

class CDebugToolBar : public QToolBar {
    Q_OBJECT
public:
    // actionOf gives each button's action; speeds are the Run Speed items, one checked.
    CDebugToolBar(const std::function<QAction*(Command)>& actionOf, QActionGroup* speeds, QWidget* parent);

    QComboBox* SpeedBox() const { return m_speed; }

private:
    QComboBox* m_speed;
};
