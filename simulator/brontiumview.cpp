#include "brontiumview.h"

#include <QAbstractScrollArea>
#include <QMdiSubWindow>
#include <QString>
#include <QWidget>

#include "brontiumdoc.h"

CBrontiumView::~CBrontiumView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CBrontiumView::AttachDocument(CBrontiumDoc* doc) {
    if (m_pDocument == doc) return;
    if (m_pDocument) m_pDocument->RemoveView(this);
    m_pDocument = doc;
    if (doc) doc->AddView(this);
}

clSimulator* CBrontiumView::Machine() const {
    return m_pDocument ? &m_pDocument->Machine() : nullptr;
}

QWidget* CBrontiumView::Widget() {
    return dynamic_cast<QWidget*>(this);
}

void CBrontiumView::SetFrameCaption(const QString& caption) {
    QWidget* widget = Widget();
    if (!widget) return;
    widget->setWindowTitle(caption);
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
            frame->setWindowTitle(caption);
            return;
        }
    }
}

void CBrontiumView::RequestRepaint() {
    m_repaintAll = true;
}

void CBrontiumView::RequestRepaint(const QRect& rect) {
    m_repaintRect = m_repaintRect.united(rect);
}

void CBrontiumView::FlushRepaint() {
    if (!m_repaintAll && m_repaintRect.isEmpty()) return;
    QWidget* widget = Widget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    if (widget) {
        if (m_repaintAll)
            widget->update();
        else
            widget->update(m_repaintRect);
    }
    m_repaintAll = false;
    m_repaintRect = QRect();
}
