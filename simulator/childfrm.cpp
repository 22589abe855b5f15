#include "childfrm.h"

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    // The frame goes with its view; the caption is the view's, never the document's name.
    setAttribute(Qt::WA_DeleteOnClose);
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
