#include "simulator/contentscrollarea.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "simulator/viewscrolling.h"

namespace {

// A page is the viewport, a line a tenth of it.
void SetRange(QScrollBar& bar, int content, int page) {
    bar.setRange(0, std::max(0, content - page));
    bar.setPageStep(std::max(1, page));
    bar.setSingleStep(std::max(1, page / 10));
}

}  // namespace

CContentScrollArea::CContentScrollArea(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void CContentScrollArea::SetContentSize(QSize content) {
    m_contentSize = content;
    FitScrollRanges();
    updateGeometry();
}

QPoint CContentScrollArea::ContentOffset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QSize CContentScrollArea::sizeHint() const {
    const int frame = 2 * frameWidth();
    return m_contentSize + QSize(frame, frame);
}

// NOTE: a scroll bar that appears or goes shrinks or grows the viewport, which resizes the area again,
// so the ranges settle on the next call.
void CContentScrollArea::FitScrollRanges() {
    const QSize page = viewport()->size();
    SetRange(*horizontalScrollBar(), m_contentSize.width(), page.width());
    SetRange(*verticalScrollBar(), m_contentSize.height(), page.height());
}

void CContentScrollArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    FitScrollRanges();
}

void CContentScrollArea::keyPressEvent(QKeyEvent* event) {
    if (!ScrollByKey(*event, verticalScrollBar(), horizontalScrollBar()))
        QAbstractScrollArea::keyPressEvent(event);
}

void CContentScrollArea::wheelEvent(QWheelEvent* event) {
    ScrollByWheel(*event, verticalScrollBar(), horizontalScrollBar());
}
