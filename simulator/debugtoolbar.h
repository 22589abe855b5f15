// The Debug toolbar: Run, Step, Step Back, Run Back, Halt and Reset (the command table's own actions, so
// their enable rules are the commands') with icons drawn in code and the shortcut in each tooltip, and the
// run speed as a combo box that moves with Debug > Run Speed.
//   auto* toolbar = new CDebugToolBar(commands, &mainFrame);
//   mainFrame.addToolBar(toolbar);
#pragma once

#include <QToolBar>

class CCommandTable;
class QComboBox;

class CDebugToolBar : public QToolBar {
    Q_OBJECT
public:
    CDebugToolBar(const CCommandTable& commands, QWidget* parent);

    QComboBox* SpeedBox() const { return m_speed; }

private:
    QComboBox* m_speed;
};
