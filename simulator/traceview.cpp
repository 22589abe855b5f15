/*
 * Paints the machine's trace entries as a scrolling list, one line each, and explains the bus
 * access under the mouse in a tooltip. Row i of the window stands for entry m_firstLine + i in
 * painting, tooltips and accessibility alike, so the three have to change together. The scroller
 * holds pointers to the line height and the entry count, but its range is fitted again only by
 * UpdateScrollInfo. Measuring needs a machine and starts with OnInitialUpdate, which also creates
 * the scroller; look changes and updates that come earlier do not touch it.
 */
#include "simulator/traceview.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/listing_symbols.h"
#include "simulator/valueformat.h"
#include "simulator/viewaccessible.h"
#include "simulator/viewtext.h"
#include "simulator/viewtheme.h"
#include "simulator/viewtooltip.h"
#include "simulator/viewzoom.h"

namespace {

// Left of every line's text, at 100 % zoom.
constexpr int kTextLeft = 15;

}  // namespace

CTraceView::CTraceView(QWidget* parent)
    : CLineScrollView(parent), m_lineHeight(CViewZoom::Scaled(15)), m_font(ViewFont()) {
    setWindowTitle(QStringLiteral("Trace Log"));
    m_scroller.m_pLineHeight = &m_lineHeight;
    m_scroller.m_pParent = this;
    setFocusPolicy(Qt::StrongFocus);
}

void CTraceView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Trace Log"));
    // The address of the machine's own counter is taken, so the scroller reads the current count
    // without being handed it after each step.
    m_scroller.m_pNofLines = &Machine()->TraceCount();
    m_scroller.Create(101);
    m_countedLines = Machine()->TraceCount();
    MeasureEntries();
}

void CTraceView::OnLookChanged() {
    m_font = ViewFont();
    m_lineHeight = CViewZoom::Scaled(15);
    // The new font and line height are kept even now; OnInitialUpdate will measure with them.
    if (!m_scroller.m_created) return;
    MeasureEntries();
    m_scroller.UpdateScrollInfo();
}

QString CTraceView::HelpTopic() const {
    return QStringLiteral("brontium.1#trace");
}

int CTraceView::AccessibleItemCount() const {
    const clSimulator* machine = Machine();
    if (!machine) return 0;
    return std::max(0,
                    std::min(m_scroller.m_nofVisibleLines, machine->TraceCount() - m_scroller.m_firstLine));
}

CAccessibleItem CTraceView::AccessibleItem(int index) const {
    CAccessibleItem item;
    item.name = LineText(index);
    item.role = QAccessible::ListItem;
    item.rect = QRect(0, index * m_lineHeight, width(), m_lineHeight);
    return item;
}

void CTraceView::OnUpdate(const clChangeHint* hint) {
    const clSimulator* machine = Machine();
    if (!hint || !machine || !m_scroller.m_created) return;
    // NOTE: the count is compared with the last fitted one rather than with the store's capacity, so
    // that the step which fills the store still widens the range to its last line; once full, the
    // count no longer changes and the range is left alone.
    if (!StandingStill() && machine->TraceCount() != m_countedLines) Recount();
    // The end of a run fits the range again even if the view stood still and skipped the check
    // above.
    if (hint->m_runEnded) Recount();
    if (!StandingStill()) {
        MeasureEntries();
        RequestRepaint();
    }
}

void CTraceView::MeasureEntries() {
    const clSimulator* machine = Machine();
    // The entry with the most characters is also the widest because the font is fixed-pitch, so
    // only one text needs its width measured.
    std::string longest;
    for (int k = 0; k < machine->TraceCount(); ++k) {
        std::string entry = machine->TraceEntry(k);
        if (entry.size() > longest.size()) longest = std::move(entry);
    }
    const QString text = QString::fromLatin1(longest.data(), qsizetype(longest.size()));
    m_scroller.SetContentWidth(CViewZoom::Scaled(kTextLeft) + QFontMetrics(m_font).horizontalAdvance(text));
}

void CTraceView::Recount() {
    m_countedLines = Machine()->TraceCount();
    m_scroller.UpdateScrollInfo();
}

void CTraceView::Draw(QPainter& painter) {
    const clSimulator* machine = Machine();
    if (!machine) return;
    painter.setFont(m_font);
    const int gap = 2 * painter.fontMetrics().horizontalAdvance(QLatin1Char('M'));
    const int textLeft = CViewZoom::Scaled(kTextLeft);
    for (int i = 0; i < m_scroller.m_nofVisibleLines; ++i) {
        const QString text = LineText(i);
        painter.setPen(CViewTheme::Colour(ColourRole::ViewText));
        DrawTextTopLeft(painter, textLeft, i * m_lineHeight, text);
        // The labels are drawn after the entry and are not part of LineText, so they do not shift
        // the columns that ToolTipAt counts.
        const std::string labels =
            s_showLabels ? TraceSymbols(*machine, m_scroller.m_firstLine + i) : std::string();
        if (labels.empty()) continue;
        painter.setPen(CViewTheme::Colour(ColourRole::Label));
        DrawTextTopLeft(painter, textLeft + painter.fontMetrics().horizontalAdvance(text) + gap,
                        i * m_lineHeight, QString::fromStdString(labels));
    }
}

// Shared by all trace windows, so one switch governs the labels in each of them.
bool CTraceView::s_showLabels = true;

QString CTraceView::LineText(int i) const {
    const clSimulator* machine = Machine();
    if (!machine) return QString();
    const std::string text = machine->TraceEntry(m_scroller.m_firstLine + i);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void CTraceView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), CViewTheme::Colour(ColourRole::ViewGround));
    // Shifted only after the background is filled, so that the fill covers the exposed area while
    // Draw works in unscrolled coordinates.
    painter.translate(-m_scroller.m_xOffset, 0);
    Draw(painter);
}

QString CTraceView::ToolTipAt(QPoint widgetPoint) const {
    const clSimulator* machine = Machine();
    const int i = widgetPoint.y() / m_lineHeight;
    const int k = m_scroller.m_firstLine + i;
    // The sign of y is tested by itself because division rounds towards zero: y = -3 with a line
    // height of 15 would give row 0.
    if (!machine || widgetPoint.y() < 0 || k >= machine->TraceCount()) return QString();
    const clTraceRecord& record = machine->TraceRecord(k);
    // The face is fixed-pitch: the character under the point follows from its x.
    const int x = widgetPoint.x() + m_scroller.m_xOffset - CViewZoom::Scaled(kTextLeft);
    // The same rounding would put a point just left of the text on its first character, hence the
    // -1.
    const int column = x < 0 ? -1 : x / QFontMetrics(m_font).horizontalAdvance(QLatin1Char('M'));
    const QString text = LineText(i);
    if (column < 0 || column >= text.size()) return QString();
    int access = -1;
    // A violation's tooltip describes its first access, wherever on the text the mouse is.
    if (record.m_kind == clTraceKind::Violation) {
        access = 0;
    } else if (record.m_kind == clTraceKind::Instruction) {
        // The accesses follow the last "||", each ended by a '|'.
        int start = text.lastIndexOf(QStringLiteral("||")) + 2;
        // Without a "||" the search gives -1 and start is 1, which skips the loop. With "||" at
        // column 40 and the next '|' at 50, columns 42 to 49 belong to access 0 and access 1
        // starts at 51; the separators belong to none.
        for (int n = 0; n < record.m_nAccesses && start > 1; ++n) {
            const int end = text.indexOf(QLatin1Char('|'), start);
            if (end < 0) break;
            if (column >= start && column < end) access = n;
            start = end + 1;
        }
    }
    if (access < 0) return QString();
    const clBusAccess& bus = record.m_access[access];
    const QString heading = QStringLiteral("%1.%2 %3")
                                .arg(QLatin1String(bus.KindText()))
                                .arg(QLatin1Char(bus.SizeLetter()))
                                .arg(AddressHeading(*machine, bus.m_address));
    return ValueTooltip(heading, bus.m_value, bus.m_word ? 16 : 8);
}

bool CTraceView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return CLineScrollView::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // An empty text is passed on too, when nothing under the mouse has a value to show.
    return ShowViewToolTip(*help, this, ToolTipAt(help->pos()));
}
