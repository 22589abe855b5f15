#include "childfrmnonclose.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>

CChildFrameNonClose::CChildFrameNonClose(QWidget* parent) : CChildFrame(parent) {
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint);
    QMenu* menu = systemMenu();
    Q_ASSERT(menu);
    QAction* close = nullptr;
    for (QAction* action : menu->actions())
        if (action->shortcut() == QKeySequence(QKeySequence::Close)) close = action;
    Q_ASSERT(close);
    menu->removeAction(close);
}

void CChildFrameNonClose::closeEvent(QCloseEvent* event) {
    if (m_closeAllowed)
        CChildFrame::closeEvent(event);
    else
        event->ignore();
}
