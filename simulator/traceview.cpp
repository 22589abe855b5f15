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
    m_countedLines = Machine()->m_traceCount;
}

void CTraceView::OnUpdate(const clChangeHint* hint) {
    const clSimulator* machine = Machine();
    if (!hint || !machine || !m_scroller.m_created) return;
    // NOTE: the count is compared with the last fitted one rather than with the store's capacity, so
    // that the step which fills the store still widens the range to its last line; once full, the
    // count no longer changes and the range is left alone.
    if (!machine->m_running && machine->m_traceCount != m_countedLines) Recount();
    if (hint->m_runEnded) Recount();
    if (!machine->m_running) RequestRepaint();
}

void CTraceView::Recount() {
    m_countedLines = Machine()->m_traceCount;
    m_scroller.UpdateScrollInfo();
}

void CTraceView::Draw(QPainter& painter) {
    const clSimulator* machine = Machine();
    if (!machine) return;
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    for (int i = 0; i < m_scroller.m_nofVisibleLines; ++i) DrawTextTopLeft(painter, 15, i * m_lineHeight, LineText(i));
}

QString CTraceView::LineText(int i) const {
    const clSimulator* machine = Machine();
    if (!machine) return QString();
    const std::string text = machine->TraceEntry(m_scroller.m_firstLine + i);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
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
