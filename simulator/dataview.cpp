#include "simulator/dataview.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "simulator/brontiumdoc.h"
#include "simulator/hextext.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/registervalue.h"
#include "simulator/viewtext.h"

CDataView::CDataView(QWidget* parent) : CLineScrollView(parent), m_font(ViewFont()) {
    setWindowTitle(QStringLiteral("Data"));
    m_scroller.m_pLineHeight = &m_lineHeight;
    m_scroller.m_pNofLines = &m_nofLines;
    m_scroller.m_pParent = this;
    setFocusPolicy(Qt::StrongFocus);
    // The last byte column ends with its two digits.
    const int lastColumn = (2 * (kBytesPerRow - 1) + 4) * m_lineHeight;
    m_scroller.SetContentWidth(lastColumn + QFontMetrics(m_font).horizontalAdvance(QStringLiteral("00")));
}

void CDataView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Data"));
    m_scroller.Create(101);
}

void CDataView::SetRange(const QString& title, int baseAddress, int size) {
    SetFrameCaption(title);
    m_baseAddress = baseAddress;
    m_size = size;
    m_nofLines = size / kBytesPerRow;
    m_scroller.UpdateScrollInfo();
}

void CDataView::OnUpdate(const clChangeHint* hint) {
    const clSimulator* machine = Machine();
    if (!hint || !machine || machine->m_running) return;
    if (hint->m_nWrites > 0 || hint->m_runEnded || hint->m_reset || hint->m_wentBack) RequestRepaint();
}

void CDataView::Draw(QPainter& painter) {
    const clSimulator* machine = Machine();
    if (!machine) return;
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics = painter.fontMetrics();
    for (int i = 0; i < m_scroller.m_nofVisibleLines; ++i) {
        const int y = i * m_lineHeight;
        const int address = m_baseAddress + kBytesPerRow * (m_scroller.m_firstLine + i);
        DrawTextTopLeft(painter, 0, y, QString::asprintf("%04X :", address & 0xFFFF));
        for (int j = 0; j < kBytesPerRow; ++j) {
            const QString text = QString::asprintf("%02X", machine->m_pMemory[(address + j) & 0xFFFF]);
            const int x = (2 * j + 4) * m_lineHeight;
            DrawTextTopLeft(painter, x, y, text);
            m_columnLeft[j] = x;
            m_columnRight[j] = x + metrics.horizontalAdvance(text);
        }
    }
}

void CDataView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.translate(-m_scroller.m_xOffset, 0);
    Draw(painter);
}

void CDataView::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !Machine()) return;
    const int address = ByteAt(event->position().toPoint());
    if (address >= 0) EditByte(address);
}

int CDataView::ByteAt(QPoint widgetPoint) const {
    // The byte columns were recorded in content coordinates.
    const QPoint point = widgetPoint + QPoint(m_scroller.m_xOffset, 0);
    const int row = point.y() / m_lineHeight;
    if (point.y() < 0 || row >= m_scroller.m_nofVisibleLines) return -1;
    for (int j = 0; j < kBytesPerRow; ++j) {
        if (m_columnLeft[j] < point.x() && point.x() < m_columnRight[j])
            return (row + m_scroller.m_firstLine) * kBytesPerRow + m_baseAddress + j;
    }
    return -1;
}

void CDataView::EditByte(int address) {
    const clSimulator* machine = Machine();
    CRegisterValue dialog(this);
    dialog.m_label = Hex(static_cast<uint16_t>(address));
    dialog.m_value = QString::asprintf("%02X", machine->m_pMemory[address]);
    dialog.m_title = QStringLiteral("Change Memory Value");
    if (dialog.exec() != QDialog::Accepted) return;
    uint32_t value = 0;
    QString error;
    // A name of the loaded program (such as an .equ constant) or a hexadecimal number, cut to the byte;
    // any other text leaves the byte as it is, and says why.
    if (!GetDocument()->ReadValue(dialog.m_value, true, value, error)) {
        GetDocument()->ShowMessage(error.toUtf8().constData());
        return;
    }
    GetDocument()->Edit(&clSimulator::PokeByte, static_cast<uint16_t>(address), static_cast<uint8_t>(value));
}

void CDataView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* gotoAction = menu.addAction(QStringLiteral("Goto..."));
    const int address = Machine() ? ByteAt(event->pos()) : -1;
    QAction* watchAction =
        address >= 0 ? menu.addAction(QString::asprintf("Watchpoint on %04X", address)) : nullptr;
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen && chosen == gotoAction) OnGoto();
    if (chosen && chosen == watchAction) WatchByte(address);
}

void CDataView::WatchByte(int address) {
    const uint16_t byte = static_cast<uint16_t>(address);
    GetDocument()->Edit(&clSimulator::EditStops, [byte](clStops& stops) {
        stops.AddWatchpoint({byte, byte, clWatchKind::Write});
    });
}

void CDataView::OnGoto() {
    int address = 0;
    if (GetDocument() && GetDocument()->AskGotoAddress(this, m_baseAddress, m_baseAddress + m_size, address))
        m_scroller.SetFirstLine((address - m_baseAddress) / kBytesPerRow);
}
