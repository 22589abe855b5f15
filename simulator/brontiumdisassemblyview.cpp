/*
 * Paints the program listing as text lines of equal height and keeps it in step with the machine.
 * The scroller's m_firstLine and m_nofVisibleLines choose the lines that Draw paints, and
 * double-clicks and accessible items map rows to listing lines the same way. OnUpdate measures the
 * listing again when its length or the count column may have changed, scrolls to the program
 * counter and asks for repaints. Goto, ShowCodeAt and the program counter all scroll through
 * ScrollToAddress. The scroller must be created in OnInitialUpdate before anything is measured.
 */
#include "simulator/brontiumdisassemblyview.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWheelEvent>
#include <cstring>

#include "simulator/brontiumdoc.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/listing_symbols.h"
#include "simulator/profilecolumn.h"
#include "simulator/sharedprinter.h"
#include "simulator/viewaccessible.h"
#include "simulator/viewtext.h"
#include "simulator/viewtheme.h"
#include "simulator/viewzoom.h"

namespace {

// Lines the external RAM can hold a listing line for: the Goto range.
constexpr int kGotoLow = 0x0000;
// Exclusive: AskGotoAddress accepts low <= value < high, so 0x7FFF is the last address taken and
// 0x8000 is refused.
constexpr int kGotoHigh = 0x8000;
// The characters kept for the listing text and the label column right of it.
constexpr int kLabelRoom = kListingSymbolColumn + 32;

}  // namespace

CDisassemblyView::CDisassemblyView(QWidget* parent)
    : CLineScrollView(parent), m_lineHeight(CViewZoom::Scaled(15)), m_font(ViewFont()) {
    // The scroller keeps a pointer to the height, so a zoom change made in OnLookChanged reaches
    // it without another assignment.
    m_scroller.m_pLineHeight = &m_lineHeight;
    m_scroller.m_pParent = this;
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    OnLookChanged();
}

void CDisassemblyView::OnLookChanged() {
    m_font = ViewFont();
    m_lineHeight = CViewZoom::Scaled(15);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, CViewTheme::Colour(ColourRole::ViewGround));
    setPalette(palette);
    // The constructor calls this before a machine is attached, and MeasureListing uses Machine()
    // without a null check, so the work stops here until OnInitialUpdate has created the scroller.
    if (!m_scroller.m_created) return;
    MeasureListing();
    m_scroller.UpdateScrollInfo();
}

QString CDisassemblyView::HelpTopic() const {
    return QStringLiteral("brontium.1#disassembly");
}

int CDisassemblyView::AccessibleItemCount() const {
    const clSimulator* sim = Machine();
    if (!sim) return 0;
    return std::max(0, std::min(m_scroller.m_nofVisibleLines, sim->ListingCount() - m_scroller.m_firstLine));
}

CAccessibleItem CDisassemblyView::AccessibleItem(int index) const {
    const clSimulator* sim = Machine();
    CAccessibleItem item;
    const int line = m_scroller.m_firstLine + index;
    if (!sim || line < 0 || line >= sim->ListingCount()) return item;
    const clListingLine& listing = sim->Listing()[line];
    item.name = QString::fromLatin1(listing.Text());
    const std::string labels = ListingSymbols(*sim, line);
    if (!labels.empty()) item.name += QLatin1Char(' ') + QString::fromStdString(labels);
    QStringList marks;
    if (listing.m_address == sim->Registers()[REG_PC]) marks << QStringLiteral("current line");
    if (sim->Breakpoints()[listing.m_address]) marks << QStringLiteral("breakpoint");
    item.value = marks.join(QStringLiteral(", "));
    item.role = QAccessible::ListItem;
    item.rect = QRect(0, index * m_lineHeight, width(), m_lineHeight);
    return item;
}

int CDisassemblyView::AccessibleFocusItem() const {
    // Without a machine the count is 0, so the body never dereferences a null Machine(). If
    // several visible lines share the address, the first one gets the focus.
    for (int i = 0; i < AccessibleItemCount(); ++i) {
        if (Machine()->Listing()[m_scroller.m_firstLine + i].m_address == Machine()->Registers()[REG_PC])
            return i;
    }
    return -1;
}

void CDisassemblyView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Disassembly"));
    // An address again, not a value: the scroller sees the new count after the listing is rebuilt.
    m_scroller.m_pNofLines = &Machine()->ListingCount();
    m_scroller.Create(101);
    MeasureListing();
}

void CDisassemblyView::MeasureListing() {
    const clSimulator* sim = Machine();
    const char* longest = "";
    size_t longestLength = 0;
    for (int i = 0; i < sim->ListingCount(); ++i) {
        // The longest line is picked by character count and only that one is measured in pixels,
        // which relies on characters of equal width.
        const size_t length = std::strlen(sim->Listing()[i].Text());
        if (length > longestLength) {
            longest = sim->Listing()[i].Text();
            longestLength = length;
        }
    }
    const QFontMetrics metrics(m_font);
    int width = metrics.horizontalAdvance(QString::fromLatin1(longest));
    // Room for the label column as well, when the program has names.
    if (!sim->Symbols().Empty())
        width = std::max(width, metrics.horizontalAdvance(QLatin1Char('M')) * kLabelRoom);
    // m_lineHeight stands for the square margin left of the text, where Draw puts the disc and the
    // arrow. Without profiling, a height of 15 and a text of 400 pixels give 415.
    m_scroller.SetContentWidth(ProfileWidth() + m_lineHeight + width);
}

int CDisassemblyView::ProfileWidth() const {
    const clSimulator* sim = Machine();
    return sim && sim->Profiling() ? CProfileColumn::Width(QFontMetrics(m_font)) : 0;
}

void CDisassemblyView::OnUpdate(const clChangeHint* hint) {
    const clSimulator* sim = Machine();
    if (!hint || !sim || StandingStill()) return;
    if (hint->m_pcChanged || hint->m_runEnded) {
        // A reset may have rebuilt the listing with another length: the scroll range follows it.
        if (m_scroller.m_created) {
            // Measuring and updating the range come before ScrollToAddress, so that the new
            // position is set against the new listing's limits.
            if (hint->m_reset) MeasureListing();
            m_scroller.UpdateScrollInfo();
        }
        ScrollToAddress(sim->Registers()[REG_PC]);
    }
    // Turning profiling on or off adds or removes the count column, which changes the content
    // width.
    if (hint->m_profileChanged && m_scroller.m_created) MeasureListing();
    if (hint->m_breakpointsChanged) update();
    // The counts change with every step, run and step back.
    if (hint->m_profileChanged ||
        (sim->Profiling() && (hint->m_pcChanged || hint->m_runEnded || hint->m_wentBack)))
        RequestRepaint();
}

void CDisassemblyView::ScrollToAddress(int address) {
    const clSimulator* sim = Machine();
    if (!sim || sim->ListingCount() == 0) return;
    // The clamp keeps the table index in range. Addresses at which no line starts have a negative
    // entry, so the loop walks down to the nearest one that has a line: with lines at 0x10 and
    // 0x14, address 0x16 finds the one at 0x14.
    int at = std::clamp(address, 0, clSimulator::kMemorySize - 1);
    while (at > 0 && sim->ListingIndex()[at] < 0) --at;
    m_scroller.SetFirstLine(sim->ListingIndex()[at]);
}

void CDisassemblyView::OnGoto() {
    int address = 0;
    if (GetDocument() && GetDocument()->AskGotoAddress(this, kGotoLow, kGotoHigh, address))
        ScrollToAddress(address);
}

void CDisassemblyView::Draw(QPainter& p) {
    const clSimulator* sim = Machine();
    if (!sim) return;
    const int h = m_lineHeight;
    const QColor ink = CViewTheme::Colour(ColourRole::ViewText);
    p.save();
    p.setFont(m_font);
    const int labelColumn = p.fontMetrics().horizontalAdvance(QLatin1Char('M')) * kListingSymbolColumn;
    // While profiling the count column comes first and the rest of the line moves right of it.
    const int profileWidth = ProfileWidth();
    // The (0, 0) column only fills the variable; Paint is called just when profileWidth is above
    // 0.
    const CProfileColumn column = profileWidth > 0 ? CProfileColumn(*sim) : CProfileColumn(0, 0);
    for (int i = 0; i < m_scroller.m_nofVisibleLines; ++i) {
        const int line = m_scroller.m_firstLine + i;
        if (line >= sim->ListingCount()) break;
        const clListingLine& listing = sim->Listing()[line];
        const int y = i * h;
        // Saved per row because of the translate below: otherwise the shifts would add up, and the
        // third row would stand three column widths to the right.
        p.save();
        if (profileWidth > 0) {
            column.Paint(p, QRect(0, y, profileWidth, h), sim->ExecCounts()[listing.m_address],
                         sim->Profile().m_cycles[listing.m_address]);
            p.translate(profileWidth, 0);
        }
        p.setPen(ink);
        DrawTextTopLeft(p, h, y, QString::fromLatin1(listing.Text()));
        const std::string labels = ListingSymbols(*sim, line);
        if (!labels.empty()) {
            p.setPen(CViewTheme::Colour(ColourRole::Label));
            DrawTextTopLeft(p, h + labelColumn, y, QString::fromStdString(labels));
        }
        if (sim->Breakpoints()[listing.m_address]) {
            p.setPen(QPen(ink, 1));
            p.setBrush(CViewTheme::Colour(ColourRole::Breakpoint));
            // The one-pixel outline adds to the size, so h - 1 keeps the disc within the row.
            p.drawEllipse(0, y, h - 1, h - 1);
            p.setBrush(Qt::NoBrush);
        }
        if (listing.m_address == sim->Registers()[REG_PC]) {
            p.setPen(QPen(CViewTheme::Colour(ColourRole::PcArrow), CViewZoom::Scaled(3)));
            // At h = 15 without zoom, the first row's points are (14, 0), (21, 7) and (14, 15):
            // the tip reaches past the margin into the text. Drawn last, the arrow stays visible
            // over a breakpoint's disc.
            const QPoint arrow[3] = {QPoint(h - 1, y), QPoint(h + CViewZoom::Scaled(6), y + h / 2),
                                     QPoint(h - 1, y + h)};
            p.drawPolyline(arrow, 3);
        }
        p.restore();
    }
    p.restore();
}

void CDisassemblyView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the horizontal offset is in pixels; vertical scrolling goes by whole lines through
    // m_firstLine.
    painter.translate(-m_scroller.m_xOffset, 0);
    Draw(painter);
}

void CDisassemblyView::mouseDoubleClickEvent(QMouseEvent* event) {
    const clSimulator* sim = Machine();
    // The inverse of y = i * h in Draw: at height 15, y = 50 falls in row 3.
    const int row = static_cast<int>(event->position().y()) / m_lineHeight;
    const int line = m_scroller.m_firstLine + row;
    if (sim && event->button() == Qt::LeftButton && row < m_scroller.m_nofVisibleLines &&
        line < sim->ListingCount()) {
        CBrontiumDoc& doc = *GetDocument();
        // The row is not repainted here: the hint passed to Tell comes back to OnUpdate, which
        // calls update().
        doc.Tell(doc.Session().ToggleBreakpoint(static_cast<uint16_t>(sim->Listing()[line].m_address)));
    }
}

void CDisassemblyView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu popup(QStringLiteral("Data Popup"), this);
    popup.addAction(QStringLiteral("Goto..."), this, &CDisassemblyView::OnGoto);
    popup.addSeparator();
    popup.addAction(QStringLiteral("Print Preview"), this, &CDisassemblyView::OnFilePrintPreview);
    popup.exec(event->globalPos());
}

void CDisassemblyView::Print() {
    QPrinter& printer = SharedPrinter();
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
}

void CDisassemblyView::PrintTo(QPrinter& printer) {
    QPainter painter(&printer);
    // Has to live until Draw returns, since Draw asks CViewTheme for its colours while painting.
    const CViewTheme::LightForPrinting light;
    // One page, drawn as on the screen at the printer's resolution.
    const qreal scale = printer.resolution() / qreal(logicalDpiY());
    painter.scale(scale, scale);
    Draw(painter);
}

void CDisassemblyView::OnFilePrintPreview() {
    QPrintPreviewDialog preview(&SharedPrinter(), this);
    // The preview asks for its page through this signal, so it shows the same lines as PrintTo
    // puts on paper.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PrintTo(*printer); });
    preview.exec();
}
