#include "traceview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "cl_change_hint.h"
#include "cl_simulator.h"
#include "viewtext.h"

CTraceView::CTraceView(QWidget* parent) : QWidget(parent), m_font(ViewFont()) {
    setWindowTitle(QStringLiteral("Trace Log"));
    m_scroller.m_pLineHeight = &m_lineHeight;
    m_scroller.m_pParent = this;
}

void CTraceView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Trace Log"));
    m_scroller.m_pNofLines = &Machine()->m_traceCount;
    m_scroller.Create(101);
}

void CTraceView::OnUpdate(const clChangeHint* hint) {
    const clSimulator* machine = Machine();
    if (!hint || !machine || !m_scroller.m_created) return;
    // Once the store is full its count no longer changes, so the scroll range is left alone.
    if (machine->m_traceCount < clSimulator::kTraceSize && !machine->m_running) m_scroller.UpdateScrollInfo();
    if (hint->m_runEnded) m_scroller.UpdateScrollInfo();
    if (!machine->m_running) RequestRepaint();
}

void CTraceView::Draw(QPainter& painter) {
    const clSimulator* machine = Machine();
    if (!machine) return;
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    for (int i = 0; i < m_scroller.m_nofVisibleLines; ++i) {
        const std::string text = machine->TraceEntry(m_scroller.m_firstLine + i);
        DrawTextTopLeft(painter, 15, i * m_lineHeight, QString::fromLatin1(text.data(), qsizetype(text.size())));
    }
}

void CTraceView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    Draw(painter);
}

void CTraceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scroller.OnSize(0, event->size().width(), event->size().height());
}
