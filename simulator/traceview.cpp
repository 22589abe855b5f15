#include "simulator/traceview.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/listing_symbols.h"
#include "simulator/viewtext.h"

namespace {

const QColor kLabelColour(0, 0, 160);

}  // namespace

CTraceView::CTraceView(QWidget* parent) : CLineScrollView(parent), m_font(ViewFont()) {
    setWindowTitle(QStringLiteral("Trace Log"));
    m_scroller.m_pLineHeight = &m_lineHeight;
    m_scroller.m_pParent = this;
    setFocusPolicy(Qt::StrongFocus);
}

void CTraceView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Trace Log"));
    m_scroller.m_pNofLines = &Machine()->m_traceCount;
    m_scroller.Create(101);
    m_countedLines = Machine()->m_traceCount;
    MeasureEntries();
}

void CTraceView::OnUpdate(const clChangeHint* hint) {
    const clSimulator* machine = Machine();
    if (!hint || !machine || !m_scroller.m_created) return;
    // NOTE: the count is compared with the last fitted one rather than with the store's capacity, so
    // that the step which fills the store still widens the range to its last line; once full, the
    // count no longer changes and the range is left alone.
    if (!machine->m_running && machine->m_traceCount != m_countedLines) Recount();
    if (hint->m_runEnded) Recount();
    if (!machine->m_running) {
        MeasureEntries();
        RequestRepaint();
    }
}

void CTraceView::MeasureEntries() {
    const clSimulator* machine = Machine();
    std::string longest;
    for (int k = 0; k < machine->m_traceCount; ++k) {
        std::string entry = machine->TraceEntry(k);
        if (entry.size() > longest.size()) longest = std::move(entry);
    }
    const QString text = QString::fromLatin1(longest.data(), qsizetype(longest.size()));
    m_scroller.SetContentWidth(m_lineHeight + QFontMetrics(m_font).horizontalAdvance(text));
}

void CTraceView::Recount() {
    m_countedLines = Machine()->m_traceCount;
    m_scroller.UpdateScrollInfo();
}

void CTraceView::Draw(QPainter& painter) {
    const clSimulator* machine = Machine();
    if (!machine) return;
    painter.setFont(m_font);
    const int gap = 2 * painter.fontMetrics().horizontalAdvance(QLatin1Char('M'));
    for (int i = 0; i < m_scroller.m_nofVisibleLines; ++i) {
        const QString text = LineText(i);
        painter.setPen(Qt::black);
        DrawTextTopLeft(painter, 15, i * m_lineHeight, text);
        const std::string labels =
            s_showLabels ? TraceSymbols(*machine, m_scroller.m_firstLine + i) : std::string();
        if (labels.empty()) continue;
        painter.setPen(kLabelColour);
        DrawTextTopLeft(painter, 15 + painter.fontMetrics().horizontalAdvance(text) + gap, i * m_lineHeight,
                        QString::fromStdString(labels));
    }
}

bool CTraceView::s_showLabels = true;

QString CTraceView::LineText(int i) const {
    const clSimulator* machine = Machine();
    if (!machine) return QString();
    const std::string text = machine->TraceEntry(m_scroller.m_firstLine + i);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void CTraceView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.translate(-m_scroller.m_xOffset, 0);
    Draw(painter);
}
