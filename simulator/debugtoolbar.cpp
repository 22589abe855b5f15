#include "simulator/debugtoolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QKeySequence>

#include "simulator/debugicons.h"

namespace {

constexpr Command kButtons[] = {Command::Run,      Command::Step,    Command::StepOver, Command::StepOut,
                                Command::StepBack, Command::RunBack, Command::Halt,     Command::Reset};

}  // namespace

CDebugToolBar::CDebugToolBar(const std::function<QAction*(Command)>& actionOf, QActionGroup* speeds,
                             QWidget* parent)
    : QToolBar(QStringLiteral("Debug"), parent), m_speed(new QComboBox(this)) {
    // The name under which the main window keeps its place.
    setObjectName(QStringLiteral("DebugToolBar"));
    for (Command command : kButtons) {
        QAction* action = actionOf(command);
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
    const QList<QAction*> items = speeds->actions();
    m_speed->setToolTip(QStringLiteral("Run speed"));
    m_speed->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < items.size(); ++i) {
        m_speed->addItem(items[i]->text(), items[i]->data());
        if (items[i]->isChecked()) m_speed->setCurrentIndex(i);
        connect(items[i], &QAction::toggled, m_speed, [this, i](bool on) {
            if (on) m_speed->setCurrentIndex(i);
        });
    }
    connect(m_speed, &QComboBox::activated, this, [items](int index) {
        if (index >= 0 && index < items.size()) items[index]->trigger();
    });
    addWidget(m_speed);
}
