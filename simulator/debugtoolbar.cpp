#include "simulator/debugtoolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QKeySequence>

#include "simulator/commandtable.h"
#include "simulator/debugicons.h"

namespace {

constexpr Command kButtons[] = {Command::Run,     Command::Step, Command::StepBack,
                                Command::RunBack, Command::Halt, Command::Reset};

}  // namespace

CDebugToolBar::CDebugToolBar(const CCommandTable& commands, QWidget* parent)
    : QToolBar(QStringLiteral("Debug"), parent), m_speed(new QComboBox(this)) {
    // The name under which the main window keeps its place.
    setObjectName(QStringLiteral("DebugToolBar"));
    for (Command command : kButtons) {
        QAction* action = commands.Action(command);
        action->setIcon(DebugIcon(command));
        // The menu text without its key, then the key.
        QString tip = action->text().section(QLatin1Char('\t'), 0, 0);
        if (!action->shortcut().isEmpty())
            tip += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
        action->setToolTip(tip);
        addAction(action);
    }
    addSeparator();

    // The speed box and the Run Speed items are one setting: choosing in either checks the other.
    const QList<QAction*> speeds = commands.SpeedActions()->actions();
    m_speed->setToolTip(QStringLiteral("Run speed"));
    m_speed->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < speeds.size(); ++i) {
        m_speed->addItem(speeds[i]->text(), speeds[i]->data());
        if (speeds[i]->isChecked()) m_speed->setCurrentIndex(i);
        connect(speeds[i], &QAction::toggled, m_speed, [this, i](bool on) {
            if (on) m_speed->setCurrentIndex(i);
        });
    }
    connect(m_speed, &QComboBox::activated, this, [speeds](int index) {
        if (index >= 0 && index < speeds.size()) speeds[index]->trigger();
    });
    addWidget(m_speed);
}
