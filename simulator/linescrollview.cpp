/*
 * Hands size, key and wheel events to m_scroller. A key it does not take goes to QWidget, which
 * lets it pass to the parent.
 */
#include "simulator/linescrollview.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QWheelEvent>

void CLineScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scroller.OnSize(0, event->size().width(), event->size().height());
}

void CLineScrollView::keyPressEvent(QKeyEvent* event) {
    if (!m_scroller.OnKey(*event)) QWidget::keyPressEvent(event);
}

void CLineScrollView::wheelEvent(QWheelEvent* event) {
    m_scroller.OnWheel(*event);
}
