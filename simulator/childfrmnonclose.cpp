#include "simulator/childfrmnonclose.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>

namespace {

// Without the system-menu hint the title bar draws no close button; the window menu itself still opens
// from the title bar (right button) and keeps every item but Close.
constexpr Qt::WindowFlags kFlags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint;

}  // namespace

CChildFrameNonClose::CChildFrameNonClose(QWidget* parent) : CChildFrame(parent) {
    setWindowFlags(kFlags);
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

bool CChildFrameNonClose::event(QEvent* event) {
    const bool handled = CChildFrame::event(event);
    // Joining an MDI area gives a frame the standard title-bar buttons again.
    if (event->type() == QEvent::ParentChange && parentWidget() && windowFlags() != kFlags)
        setWindowFlags(kFlags);
    return handled;
}
