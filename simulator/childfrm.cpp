#include "simulator/childfrm.h"

#include <QKeyEvent>

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    // The frame goes with its view; the caption is the view's, never the document's name.
    setAttribute(Qt::WA_DeleteOnClose);
}

void CChildFrame::keyPressEvent(QKeyEvent* event) {
    // NOTE: the window menu's Close carries the platform's close keys, which include Ctrl+F4 only on
    // some platforms; a view passes on the keys it does not use, so the key ends here where it does not.
    if (event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_F4)) {
        close();
        return;
    }
    QMdiSubWindow::keyPressEvent(event);
}

void CChildFrame::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    NoteGeometry();
}

void CChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    NoteGeometry();
}

void CChildFrame::NoteGeometry() {
    if (!isMinimized() && !isMaximized()) m_normalGeometry = geometry();
}
