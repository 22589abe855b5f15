/*
 * Ties a view to its document and gathers its repaints. Attaching registers the view and caches
 * the machine pointer; destruction unregisters it. Repaint requests only set a flag or widen
 * stored bounds, which FlushRepaint turns into one update() call and then empties.
 */
#include "simulator/brontiumview.h"

#include <QAbstractScrollArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include "simulator/brontiumdoc.h"
#include "simulator/viewaccessible.h"

bool CBrontiumView::StandingStill() const {
    return m_pDocument && m_pDocument->ViewsStandStill();
}

CBrontiumView::~CBrontiumView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

// Null detaches. The same document again returns early, so the view is not registered twice.
void CBrontiumView::AttachDocument(CBrontiumDoc* doc) {
    if (m_pDocument == doc) return;
    if (m_pDocument) m_pDocument->RemoveView(this);
    m_pDocument = doc;
    m_pMachine = doc ? &doc->Machine() : nullptr;
    if (doc) doc->AddView(this);
}

QString CBrontiumView::HelpTopic() const {
    return QStringLiteral("brontium.1");
}

CAccessibleItem CBrontiumView::AccessibleItem(int) const {
    return {};
}

// A cross-cast through the concrete class; in ~CBrontiumView that part is already gone, so the
// result is null.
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

void CBrontiumView::FlushRepaint() {
    const bool someRect = m_repaintLeft <= m_repaintRight;
    if (!m_repaintAll && !someRect) return;
    QWidget* widget = Widget();
    QRect rect(QPoint(m_repaintLeft, m_repaintTop), QPoint(m_repaintRight, m_repaintBottom));
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        widget = area->viewport();
        // Content y 500 with the scroll bar at 480 becomes viewport y 20.
        rect.translate(-area->horizontalScrollBar()->value(), -area->verticalScrollBar()->value());
    }
    if (widget) {
        if (m_repaintAll)
            widget->update();
        else
            widget->update(rect);
    }
    m_repaintAll = false;
    // Inverted bounds let the next rectangle's edges win every min and max.
    m_repaintLeft = m_repaintTop = kNoBound;
    m_repaintRight = m_repaintBottom = -kNoBound;
}
