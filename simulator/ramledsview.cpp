#include "simulator/ramledsview.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "simulator/brontiumdoc.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/runspeed.h"
#include "simulator/valueformat.h"
#include "simulator/viewoptions.h"
#include "simulator/viewtooltip.h"

namespace {

constexpr int kRamBase = 0xA000;
constexpr int kRamSize = 0x100;
constexpr int kBytesPerRow = 4;
// A grid line after every eighth lamp, across and down.
constexpr int kGridStep = 8 * CRAMledsView::kLedSize;

}  // namespace

CRAMledsView::CRAMledsView(QWidget* parent)
    : CContentScrollArea(parent), m_litBrush(QColor(255, 0, 0)), m_unlitBrush(QColor(192, 192, 192)) {
    setWindowTitle(QStringLiteral("RAM LEDs"));
    SetContentSize(kContentSize);
    m_writtenAt.fill(-1);
    m_clock.start();
    // About 30 frames a second: a smooth fade at little cost.
    m_fadeTimer.setInterval(33);
    connect(&m_fadeTimer, &QTimer::timeout, this, [this] { OnFadeTick(); });
}

void CRAMledsView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("RAM LEDs"));
}

QRect CRAMledsView::ByteRect(int address) {
    const int offset = address - kRamBase;
    const int group = offset % kBytesPerRow;
    const int row = offset / kBytesPerRow;
    return QRect(8 * group * kLedSize, row * kLedSize, 8 * kLedSize, kLedSize);
}

void CRAMledsView::OnUpdate(const clChangeHint* hint) {
    const clSimulator* machine = Machine();
    if (!hint || !machine) return;
    if (hint->m_reset || hint->m_wentBack) {
        RequestRepaint();
        return;
    }
    const CBrontiumDoc* doc = GetDocument();
    const bool fading =
        doc && doc->IsRunning() && CRunSpeed::StepsPerSecond() > 0 && CViewOptions::HighlightChanges();
    for (int i = 0; i < hint->m_nWrites; ++i) {
        const int address = hint->m_writes[i];
        if (address < kRamBase || address >= kRamBase + kRamSize) continue;
        RequestRepaint(ByteRect(address));
        if (fading) {
            m_writtenAt[address - kRamBase] = m_clock.elapsed();
            if (!m_fadeTimer.isActive()) m_fadeTimer.start();
        }
    }
    const int first = std::max(hint->m_rangeFirst, kRamBase);
    const int last = std::min(hint->m_rangeLast, kRamBase + kRamSize - 1);
    if (first <= last) RequestRepaint(BytesRect(first, last));
}

QRect CRAMledsView::BytesRect(int first, int last) {
    const QRect rect = ByteRect(first).united(ByteRect(last));
    // Across rows, the bytes between fill every column.
    if (rect.height() > kLedSize) return QRect(0, rect.top(), kContentSize.width(), rect.height());
    return rect;
}

void CRAMledsView::Draw(QPainter& painter, const QRect& clip) {
    const clSimulator* machine = Machine();
    if (!machine) return;
    painter.setPen(QPen(Qt::white, 1));
    // Only the rows and lamp columns that meet the clip; a write repaints one byte's strip.
    const int firstRow = std::max(0, clip.top() / kLedSize);
    const int lastRow = std::min(kLedsDown - 1, clip.bottom() / kLedSize);
    const int firstColumn = std::max(0, clip.left() / kLedSize);
    const int lastColumn = std::min(kLedsAcross - 1, clip.right() / kLedSize);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int group = column / 8;
            const int bit = column % 8;
            const uint8_t byte = machine->m_pMemory[kRamBase + kBytesPerRow * r + group];
            painter.setBrush((byte >> bit) & 1 ? m_litBrush : m_unlitBrush);
            // A disc filling the cell, with a white rim.
            painter.drawEllipse(QRect(column * kLedSize, r * kLedSize, kLedSize - 1, kLedSize - 1));
        }
    }
    for (int offset = 0; offset < kRamSize; ++offset) {
        const int alpha = OutlineAlpha(offset);
        const QRect rect = ByteRect(kRamBase + offset);
        if (alpha == 0 || !rect.intersects(clip)) continue;
        painter.setPen(QPen(QColor(255, 160, 0, alpha), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter.setPen(QPen(Qt::black, 1));
    for (int x = 0; x <= kContentSize.width(); x += kGridStep)
        painter.drawLine(x, 0, x, kContentSize.height());
    for (int y = 0; y <= kContentSize.height(); y += kGridStep)
        painter.drawLine(0, y, kContentSize.width(), y);
}

void CRAMledsView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    const QPoint offset = ContentOffset();
    painter.translate(-offset);
    Draw(painter, event->rect().translated(offset));
}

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
    if (!left) m_fadeTimer.stop();
}

QString CRAMledsView::ToolTipAt(QPoint viewportPoint) const {
    const clSimulator* machine = Machine();
    const QPoint point = viewportPoint + ContentOffset();
    if (!machine || !QRect(QPoint(0, 0), kContentSize).contains(point)) return QString();
    const int column = point.x() / kLedSize;
    const int bit = column % 8;
    const uint16_t address =
        static_cast<uint16_t>(kRamBase + kBytesPerRow * (point.y() / kLedSize) + column / 8);
    return MemoryTooltip(*machine, address) +
           QStringLiteral("\nLamp: bit %1 = %2").arg(bit).arg((machine->m_pMemory[address] >> bit) & 1);
}

bool CRAMledsView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return CContentScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    return ShowViewToolTip(*help, viewport(), ToolTipAt(help->pos()));
}
