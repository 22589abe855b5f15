/*
 * Shows the 256 bytes from 0xA000 as a scrolling grid of lamps, one per bit. No lamp state is
 * kept: OnUpdate turns a change hint into repaint requests, and Draw reads the machine's memory
 * again when the paint comes. The one thing remembered per byte is the time of its last outlined
 * write, which OnUpdate stores, OutlineAlpha turns into an opacity and OnFadeTick clears once it
 * has run out. ByteRect maps an address to its place in content coordinates; Draw, ToolTipAt and
 * mousePressEvent rely on the same layout, so a change to it must be made in all of them.
 */
#include "simulator/ramledsview.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "simulator/brontiumdoc.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/runspeed.h"
#include "simulator/valueformat.h"
#include "simulator/viewaccessible.h"
#include "simulator/viewoptions.h"
#include "simulator/viewtheme.h"
#include "simulator/viewtooltip.h"
#include "simulator/viewzoom.h"

namespace {

// These must agree with the header: 0x100 bytes at four a row make the 64 rows of kLedsDown, and
// four bytes of eight bits the 32 columns of kLedsAcross. m_writtenAt also has 0x100 places.
constexpr int kRamBase = 0xA000;
constexpr int kRamSize = 0x100;
constexpr int kBytesPerRow = 4;
// A grid line after every eighth lamp, across and down.
constexpr int kGridLamps = 8;

}  // namespace

CRAMledsView::CRAMledsView(QWidget* parent) : CContentScrollArea(parent) {
    setWindowTitle(QStringLiteral("RAM LEDs"));
    SetContentSize(DrawingSize());
    // Zero would count as a write at the clock's start, so every byte must begin at -1, which
    // OutlineAlpha takes as no outline.
    m_writtenAt.fill(-1);
    m_clock.start();
    // About 30 frames a second: a smooth fade at little cost.
    m_fadeTimer.setInterval(33);
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] { OnFadeTick(); });
}

void CRAMledsView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("RAM LEDs"));
}

int CRAMledsView::LedSize() {
    return CViewZoom::Scaled(kLedSize);
}

// The cell size follows the zoom, so the scrollable size has to be worked out again.
void CRAMledsView::OnLookChanged() {
    SetContentSize(DrawingSize());
}

QString CRAMledsView::HelpTopic() const {
    return QStringLiteral("brontium.1#lamp display");
}

// Without a machine, or for an index outside the rows, the item stays as constructed. Index 2
// gives address 0xA008 and the name "Lamps A008-A00B".
CAccessibleItem CRAMledsView::AccessibleItem(int index) const {
    CAccessibleItem item;
    const clSimulator* machine = Machine();
    if (!machine || index < 0 || index >= kLedsDown) return item;
    const int address = kRamBase + kBytesPerRow * index;
    item.name = QString::asprintf("Lamps %04X-%04X", address, address + kBytesPerRow - 1);
    // Each byte's lamps as drawn, least significant bit on the left; 1 for a lit lamp.
    QStringList bytes;
    for (int b = 0; b < kBytesPerRow; ++b) {
        const uint8_t byte = machine->Memory()[address + b];
        QString bits;
        // Bit 0 is appended first, so 0x05 reads "10100000", the reverse of how binary is usually
        // written.
        for (int bit = 0; bit < 8; ++bit) bits += (byte >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
        bytes << bits;
    }
    item.value = bytes.join(QLatin1Char(' '));
    item.role = QAccessible::Row;
    // BytesRect answers in content coordinates; taking the scroll offset away gives viewport
    // coordinates.
    item.rect = BytesRect(address, address + kBytesPerRow - 1).translated(-ContentOffset());
    return item;
}

void CRAMledsView::mousePressEvent(QMouseEvent* event) {
    const int y = event->position().toPoint().y() + ContentOffset().y();
    // The check comes before the division, so m_cursorRow stays within 0 to 63. A click to the
    // right of the lamps still picks its row.
    if (y >= 0 && y < DrawingSize().height()) {
        m_cursorRow = y / LedSize();
        NotifyAccessibleFocus(this, m_cursorRow);
    }
    CContentScrollArea::mousePressEvent(event);
}

// The address must lie in internal RAM. With cells of 10 pixels, 0xA006 is offset 6, so group 2 of
// row 1, and its rectangle starts at (160, 10) and is 80 wide and 10 high.
QRect CRAMledsView::ByteRect(int address) {
    const int offset = address - kRamBase;
    const int group = offset % kBytesPerRow;
    const int row = offset / kBytesPerRow;
    const int size = LedSize();
    return QRect(8 * group * size, row * size, 8 * size, size);
}

void CRAMledsView::OnUpdate(const clChangeHint* hint) {
    const clSimulator* machine = Machine();
    if (!hint || !machine) return;
    // After a reset or a step back the whole view is repainted, so the single writes in the hint
    // need no look.
    if (hint->m_reset || hint->m_wentBack) {
        RequestRepaint();
        return;
    }
    const CBrontiumDoc* doc = GetDocument();
    const bool fading =
        doc && doc->IsRunning() && CRunSpeed::StepsPerSecond() > 0 && CViewOptions::HighlightChanges();
    for (int i = 0; i < hint->m_nWrites; ++i) {
        const int address = hint->m_writes[i];
        // The hint lists writes anywhere in memory; this check also keeps the index into
        // m_writtenAt in range.
        if (address < kRamBase || address >= kRamBase + kRamSize) continue;
        RequestRepaint(ByteRect(address));
        if (fading) {
            // A further write to the same byte replaces the time, so its outline starts again at
            // full strength.
            m_writtenAt[address - kRamBase] = m_clock.elapsed();
            if (!m_fadeTimer.isActive()) m_fadeTimer.start();
        }
    }
    // The range is cut to internal RAM: 0x9FF0-0xA003 becomes 0xA000-0xA003, one row. A range
    // wholly outside leaves first above last and repaints nothing. Bytes of a range get no
    // outline.
    const int first = std::max(hint->m_rangeFirst, kRamBase);
    const int last = std::min(hint->m_rangeLast, kRamBase + kRamSize - 1);
    if (first <= last) RequestRepaint(BytesRect(first, last));
}

// Uniting the two end bytes is enough only within a row. For 0xA002 to 0xA005 the union spans
// groups 1 and 2, yet 0xA003 lies in group 3 and 0xA004 in group 0, so the full width is taken.
QRect CRAMledsView::BytesRect(int first, int last) {
    const QRect rect = ByteRect(first).united(ByteRect(last));
    // Across rows, the bytes between fill every column.
    if (rect.height() > LedSize()) return QRect(0, rect.top(), DrawingSize().width(), rect.height());
    return rect;
}

// The painter must already be moved to content coordinates, which clip uses too. Lamps come first,
// then the outlines, then the grid, so that each lies over the one before.
void CRAMledsView::Draw(QPainter& painter, const QRect& clip) {
    const clSimulator* machine = Machine();
    if (!machine) return;
    const int size = LedSize();
    const QBrush lit(CViewTheme::Colour(ColourRole::LampOn));
    const QBrush unlit(CViewTheme::Colour(ColourRole::LampOff));
    painter.setPen(QPen(CViewTheme::Colour(ColourRole::LampRim), 1));
    // Only the rows and lamp columns that meet the clip; a write repaints one byte's strip.
    const int firstRow = std::max(0, clip.top() / size);
    const int lastRow = std::min(kLedsDown - 1, clip.bottom() / size);
    const int firstColumn = std::max(0, clip.left() / size);
    const int lastColumn = std::min(kLedsAcross - 1, clip.right() / size);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int group = column / 8;
            const int bit = column % 8;
            const uint8_t byte = machine->Memory()[kRamBase + kBytesPerRow * r + group];
            painter.setBrush((byte >> bit) & 1 ? lit : unlit);
            // A disc filling the cell, with a rim of the ground's colour.
            painter.drawEllipse(QRect(column * size, r * size, size - 1, size - 1));
        }
    }
    // Outlines are drawn after all the lamps; drawn byte by byte with them, they could be painted
    // over by neighbouring lamps.
    for (int offset = 0; offset < kRamSize; ++offset) {
        const int alpha = OutlineAlpha(offset);
        const QRect rect = ByteRect(kRamBase + offset);
        if (alpha == 0 || !rect.intersects(clip)) continue;
        QColor outline = CViewTheme::Colour(ColourRole::LampWritten);
        outline.setAlpha(alpha);
        painter.setPen(QPen(outline, CViewZoom::Scaled(2)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter.setPen(QPen(CViewTheme::Colour(ColourRole::LampGrid), 1));
    const QSize drawing = DrawingSize();
    const int gridStep = kGridLamps * size;
    // The bound is inclusive, so a closing line is drawn at the far edge: with 10-pixel cells at x
    // = 0, 80, 160, 240 and 320.
    for (int x = 0; x <= drawing.width(); x += gridStep) painter.drawLine(x, 0, x, drawing.height());
    for (int y = 0; y <= drawing.height(); y += gridStep) painter.drawLine(0, y, drawing.width(), y);
}

void CRAMledsView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), CViewTheme::Colour(ColourRole::ViewGround));
    const QPoint offset = ContentOffset();
    // The ground was filled in viewport coordinates, so the move comes after it. The clip shifts
    // the opposite way to name the same area in content coordinates.
    painter.translate(-offset);
    Draw(painter, event->rect().translated(offset));
}

// The opacity falls in a straight line from 255 to 0 over kFadeMs: 200 ms after the write it is
// 255 * 600 / 800 = 191.
int CRAMledsView::OutlineAlpha(int offset) const {
    if (m_writtenAt[offset] < 0) return 0;
    const qint64 age = m_clock.elapsed() - m_writtenAt[offset];
    return age >= kFadeMs ? 0 : static_cast<int>(255 * (kFadeMs - age) / kFadeMs);
}

void CRAMledsView::OnFadeTick() {
    bool left = false;
    for (int offset = 0; offset < kRamSize; ++offset) {
        if (m_writtenAt[offset] < 0) continue;
        RequestRepaint(ByteRect(kRamBase + offset));
        // Repainted once more after it has faded, so the last of the outline goes.
        if (OutlineAlpha(offset) == 0) {
            m_writtenAt[offset] = -1;
        } else {
            left = true;
        }
    }
    FlushRepaint();
    // The next outlined write starts the timer again in OnUpdate.
    if (!left) m_fadeTimer.stop();
}

QString CRAMledsView::ToolTipAt(QPoint viewportPoint) const {
    const clSimulator* machine = Machine();
    const QPoint point = viewportPoint + ContentOffset();
    // Points outside the drawing are turned away first, so the address worked out below stays in
    // internal RAM. With 10-pixel cells, point (165, 12) is column 16 of row 1, which is bit 0 of
    // 0xA006.
    if (!machine || !QRect(QPoint(0, 0), DrawingSize()).contains(point)) return QString();
    const int column = point.x() / LedSize();
    const int bit = column % 8;
    const uint16_t address =
        static_cast<uint16_t>(kRamBase + kBytesPerRow * (point.y() / LedSize()) + column / 8);
    return MemoryTooltip(*machine, address) +
           QStringLiteral("\nLamp: bit %1 = %2").arg(bit).arg((machine->Memory()[address] >> bit) & 1);
}

bool CRAMledsView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return CContentScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    return ShowViewToolTip(*help, viewport(), ToolTipAt(help->pos()));
}
