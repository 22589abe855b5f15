/*
 * Moves an index over the painted places. Tab movement and arriving focus both end in Set, which
 * stores the place, shows the frame and reports it.
 */
#include "simulator/paintedfocus.h"

#include <QFocusEvent>
#include <QPainter>

#include "simulator/contentscrollarea.h"
#include "simulator/viewaccessible.h"
#include "simulator/viewtheme.h"

void CPaintedFocus::Set(int item) {
    m_item = item;
    Show(true);
    NotifyAccessibleFocus(&m_view, item);
}

void CPaintedFocus::Show(bool shown) {
    m_shown = shown;
    m_view.viewport()->update();
}

bool CPaintedFocus::Move(bool next) {
    const int item = m_item + (next ? 1 : -1);
    if (item < 0 || item >= m_count) return false;
    Set(item);
    return true;
}

void CPaintedFocus::FocusIn(const QFocusEvent& event) {
    // Focus arriving for another reason, such as a click, leaves place and frame alone.
    if (event.reason() == Qt::TabFocusReason) Set(0);
    if (event.reason() == Qt::BacktabFocusReason) Set(m_count - 1);
}

void CPaintedFocus::Draw(QPainter& painter, const QRect& rect) const {
    if (!m_shown || !m_view.hasFocus()) return;
    painter.setPen(QPen(CViewTheme::Colour(ColourRole::FocusFrame), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

QRect CPaintedFocus::AccessibleRect(const QRect& contentRect) const {
    // Subtracts the scrolling and adds the viewport's position within the view.
    return contentRect.translated(m_view.viewport()->pos() - m_view.ContentOffset());
}
