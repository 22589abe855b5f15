/*
 * Paints a range of simulated memory as rows of sixteen bytes and turns mouse points back into
 * addresses. The drawing pass records where each byte column landed, and ByteAt reads those bounds
 * for clicks, tooltips, the context menu and editing, so hits follow the last paint. Changing the
 * words or ASCII display stores the flag, measures the width again and repaints, while edits and
 * watchpoints go through the document.
 */
#include "simulator/dataview.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSettings>
#include <QWheelEvent>

#include "simulator/brontiumdoc.h"
#include "simulator/hextext.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/registervalue.h"
#include "simulator/settingskeys.h"
#include "simulator/valueformat.h"
#include "simulator/viewaccessible.h"
#include "simulator/viewoptions.h"
#include "simulator/viewtext.h"
#include "simulator/viewtheme.h"
#include "simulator/viewtooltip.h"
#include "simulator/viewzoom.h"

namespace {

// The ASCII column starts this many rows' widths from the left, past the last byte or word.
constexpr int kAsciiColumn = 2 * CDataView::kBytesPerRow + 6;

// The character a byte shows in the ASCII column.
QChar AsciiChar(uint8_t byte) {
    // Printable codes run from 0x20 to 0x7E, so 0x41 shows as A while 0x0A and 0x80 show as dots.
    // Each byte gives exactly one character, which lets ByteAt divide by a character width to find
    // the byte.
    return byte >= 0x20 && byte < 0x7F ? QLatin1Char(static_cast<char>(byte)) : QLatin1Char('.');
}

// Puts the range's first address into the place marker of a settings key, as A000 for base 0xA000,
// so display choices are kept by range. Two views with the same base share them.
QString RangeKey(const char* key, int baseAddress) {
    return QLatin1String(key).arg(QString::asprintf("%04X", baseAddress & 0xFFFF));
}

}  // namespace

CDataView::CDataView(QWidget* parent)
    : CLineScrollView(parent), m_lineHeight(CViewZoom::Scaled(15)), m_font(ViewFont()) {
    setWindowTitle(QStringLiteral("Data"));
    // The scroller gets pointers to these fields, not copies, so SetRange and OnLookChanged only
    // assign them and then call UpdateScrollInfo.
    m_scroller.m_pLineHeight = &m_lineHeight;
    m_scroller.m_pNofLines = &m_nofLines;
    m_scroller.m_pParent = this;
    setFocusPolicy(Qt::StrongFocus);
    MeasureWidth();
}

// Column positions are counted in line heights; only the text at the end is measured in the font.
// With a line height of 15 the last byte column starts at 34 * 15 = 510, the last word column at
// 32 * 15 = 480 and the ASCII column at 38 * 15 = 570. These must agree with the positions in
// Draw.
void CDataView::MeasureWidth() {
    const QFontMetrics metrics(m_font);
    if (m_ascii) {
        m_scroller.SetContentWidth(kAsciiColumn * m_lineHeight +
                                   kBytesPerRow * metrics.horizontalAdvance(QLatin1Char('0')));
        return;
    }
    // The last byte column ends with its two digits, the last word column with its four.
    const int lastColumn =
        m_words ? (2 * (kBytesPerRow - 2) + 4) * m_lineHeight : (2 * (kBytesPerRow - 1) + 4) * m_lineHeight;
    m_scroller.SetContentWidth(
        lastColumn + metrics.horizontalAdvance(m_words ? QStringLiteral("0000") : QStringLiteral("00")));
}

// The font and line height are replaced first because MeasureWidth reads both. The scroll range is
// refreshed only once OnInitialUpdate has created the scroller.
void CDataView::OnLookChanged() {
    m_font = ViewFont();
    m_lineHeight = CViewZoom::Scaled(15);
    MeasureWidth();
    if (m_scroller.m_created) m_scroller.UpdateScrollInfo();
}

QString CDataView::HelpTopic() const {
    return QStringLiteral("brontium.1#memory data window");
}

CAccessibleItem CDataView::AccessibleItem(int) const {
    CAccessibleItem item;
    const clSimulator* machine = Machine();
    if (!machine) return item;
    item.name = QString::asprintf("%04X", m_cursor & 0xFFFF);
    item.value = QString::asprintf("%02X", machine->Memory()[m_cursor & 0xFFFF]);
    item.role = QAccessible::Cell;
    // With base 0xA000 and the cursor at 0xA025 the distance is 37, which gives row 2 and column
    // 5; if the first visible line is 1, the byte is on screen row 1. A cursor scrolled out of
    // view keeps its name and value but gets no rectangle.
    const int row = (m_cursor - m_baseAddress) / kBytesPerRow - m_scroller.m_firstLine;
    const int column = (m_cursor - m_baseAddress) % kBytesPerRow;
    if (row >= 0 && row < m_scroller.m_nofVisibleLines)
        item.rect = QRect(m_columnLeft[column] - m_scroller.m_xOffset, row * m_lineHeight,
                          m_columnRight[column] - m_columnLeft[column], m_lineHeight);
    return item;
}

void CDataView::mousePressEvent(QMouseEvent* event) {
    CLineScrollView::mousePressEvent(event);
    const int address = Machine() ? ByteAt(event->position().toPoint()) : -1;
    // A press outside the bytes leaves the cursor where it was, so it keeps naming a byte.
    if (address < 0) return;
    m_cursor = address;
    NotifyAccessibleFocus(this, 0);
}

void CDataView::SetShowWords(bool on) {
    m_words = on;
    // The key is built from the current base address, so SetRange has to come first for the choice
    // to be kept under the right range.
    QSettings().setValue(RangeKey(SettingsKeys::kDataWords, m_baseAddress), on);
    MeasureWidth();
    update();
}

void CDataView::SetShowAscii(bool on) {
    m_ascii = on;
    QSettings().setValue(RangeKey(SettingsKeys::kDataAscii, m_baseAddress), on);
    MeasureWidth();
    update();
}

void CDataView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Data"));
    m_scroller.Create(101);
}

void CDataView::SetRange(const QString& title, int baseAddress, int size) {
    SetFrameCaption(title);
    m_baseAddress = baseAddress;
    m_cursor = baseAddress;
    m_size = size;
    // The scroller reads this count through its pointer, so it must be set before UpdateScrollInfo
    // below. 256 bytes give 16 lines; a remainder of less than a row would be dropped.
    m_nofLines = size / kBytesPerRow;
    const QSettings settings;
    // The flags are assigned directly because the setters would write the values just read back to
    // the settings.
    m_words = settings.value(RangeKey(SettingsKeys::kDataWords, baseAddress), false).toBool();
    m_ascii = settings.value(RangeKey(SettingsKeys::kDataAscii, baseAddress), false).toBool();
    MeasureWidth();
    m_scroller.UpdateScrollInfo();
}

void CDataView::OnUpdate(const clChangeHint* hint) {
    const clSimulator* machine = Machine();
    // A null hint brings no repaint, nor does any hint while the view stands still.
    if (!hint || !machine || StandingStill()) return;
    if (hint->m_nWrites > 0 || hint->m_runEnded || hint->m_reset || hint->m_wentBack) RequestRepaint();
}

void CDataView::Draw(QPainter& painter) {
    const clSimulator* machine = Machine();
    if (!machine) return;
    painter.setFont(m_font);
    painter.setPen(CViewTheme::Colour(ColourRole::ViewText));
    const QFontMetrics metrics = painter.fontMetrics();
    const uint8_t* memory = machine->Memory();
    // Null while nothing is highlighted.
    const CChangeMarks* changes =
        CViewOptions::HighlightChanges() && GetDocument() ? &GetDocument()->Changes() : nullptr;
    const int digits = metrics.horizontalAdvance(QStringLiteral("00"));
    // A zero width also tells ByteAt that there is no ASCII column to hit.
    m_charWidth = m_ascii ? metrics.horizontalAdvance(QLatin1Char('0')) : 0;
    m_asciiLeft = m_ascii ? kAsciiColumn * m_lineHeight : 0;
    for (int i = 0; i < m_scroller.m_nofVisibleLines; ++i) {
        const int y = i * m_lineHeight;
        const int address = m_baseAddress + kBytesPerRow * (m_scroller.m_firstLine + i);
        DrawTextTopLeft(painter, 0, y, QString::asprintf("%04X :", address & 0xFFFF));
        // Each byte's place first, so that its changed ground lies under the text drawn next.
        for (int j = 0; j < kBytesPerRow; ++j) {
            // Both bytes of a word share one column start. With a line height of 15, bytes 2 and 3
            // start from (4 + 4) * 15 = 120: byte 3 is placed at 120 and byte 2 one byte's width
            // further right.
            if (m_words) {
                // A word's high byte (the odd address) is written first.
                m_columnLeft[j] = (2 * (j & ~1) + 4) * m_lineHeight + (j & 1 ? 0 : digits);
            } else {
                m_columnLeft[j] = (2 * j + 4) * m_lineHeight;
            }
            m_columnRight[j] = m_columnLeft[j] + digits;
            // The bounds above are recorded before this test because ByteAt needs them for
            // unchanged bytes too.
            if (!changes || !changes->ByteChanged(static_cast<uint16_t>(address + j))) continue;
            painter.fillRect(QRect(m_columnLeft[j], y, digits, m_lineHeight), CViewOptions::ChangedColour());
            if (m_ascii)
                painter.fillRect(QRect(m_asciiLeft + j * m_charWidth, y, m_charWidth, m_lineHeight),
                                 CViewOptions::ChangedColour());
        }
        QString ascii;
        for (int j = 0; j < kBytesPerRow; ++j) {
            // The mask makes a row that passes 0xFFFF continue at address 0, where the plain index
            // would leave the 64 KB address space.
            const uint8_t byte = memory[(address + j) & 0xFFFF];
            if (!m_words) DrawTextTopLeft(painter, m_columnLeft[j], y, QString::asprintf("%02X", byte));
            // A word is printed once, at its odd byte, with the even byte before it as the low
            // half: 34 at A000 and 12 at A001 read as 1234.
            if (m_words && (j & 1))
                DrawTextTopLeft(painter, m_columnLeft[j], y,
                                QString::asprintf("%02X%02X", byte, memory[(address + j - 1) & 0xFFFF]));
            // The characters stay in address order even when words are shown, so position j in the
            // text is byte j of the row.
            ascii += AsciiChar(byte);
        }
        if (m_ascii) DrawTextTopLeft(painter, m_asciiLeft, y, ascii);
    }
}

void CDataView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The ground is filled before the translation because the event's rectangle is in widget
    // coordinates, while Draw works in content coordinates.
    painter.fillRect(event->rect(), CViewTheme::Colour(ColourRole::ViewGround));
    painter.translate(-m_scroller.m_xOffset, 0);
    Draw(painter);
}

void CDataView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's default handler passes the event on to mousePressEvent, so the second click also moves
    // the cursor to the byte about to be edited.
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !Machine()) return;
    const int address = ByteAt(event->position().toPoint());
    if (address >= 0) EditByte(address);
}

int CDataView::ByteAt(QPoint widgetPoint) const {
    // The byte columns were recorded in content coordinates.
    const QPoint point = widgetPoint + QPoint(m_scroller.m_xOffset, 0);
    const int row = point.y() / m_lineHeight;
    // A negative y needs its own test: integer division rounds towards zero, so -5 / 15 would give
    // row 0.
    if (point.y() < 0 || row >= m_scroller.m_nofVisibleLines) return -1;
    const int rowAddress = (row + m_scroller.m_firstLine) * kBytesPerRow + m_baseAddress;
    for (int j = 0; j < kBytesPerRow; ++j) {
        if (m_columnLeft[j] < point.x() && point.x() < m_columnRight[j]) return rowAddress + j;
    }
    // Testing the width first skips a hidden column and prevents a division by zero. With
    // characters 8 wide, a point 35 to the right of the column's start gives 35 / 8 = 4, the fifth
    // byte of the row.
    if (m_charWidth > 0 && point.x() >= m_asciiLeft && point.x() < m_asciiLeft + kBytesPerRow * m_charWidth)
        return rowAddress + (point.x() - m_asciiLeft) / m_charWidth;
    return -1;
}

QString CDataView::ToolTipAt(QPoint widgetPoint) const {
    const int address = Machine() ? ByteAt(widgetPoint) : -1;
    return address < 0 ? QString() : MemoryTooltip(*Machine(), static_cast<uint16_t>(address));
}

bool CDataView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return CLineScrollView::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    return ShowViewToolTip(*help, this, ToolTipAt(help->pos()));
}

void CDataView::EditByte(int address) {
    const clSimulator* machine = Machine();
    CRegisterValue dialog(this);
    dialog.m_label = Hex(static_cast<uint16_t>(address));
    dialog.m_value = QString::asprintf("%02X", machine->Memory()[address]);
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
    // The cast keeps the low eight bits, so an entry of 1FF stores FF.
    GetDocument()->Edit(&clSimulator::PokeByte, static_cast<uint16_t>(address), static_cast<uint8_t>(value));
}

void CDataView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* gotoAction = menu.addAction(QStringLiteral("Goto..."));
    // The byte is looked up before the menu opens, so the watchpoint goes to the one under the
    // click even if the display changes meanwhile.
    const int address = Machine() ? ByteAt(event->pos()) : -1;
    QAction* watchAction =
        address >= 0 ? menu.addAction(QString::asprintf("Watchpoint on %04X", address)) : nullptr;
    menu.addSeparator();
    QAction* wordsAction = menu.addAction(QStringLiteral("Words"));
    wordsAction->setCheckable(true);
    wordsAction->setChecked(m_words);
    QAction* asciiAction = menu.addAction(QStringLiteral("ASCII Column"));
    asciiAction->setCheckable(true);
    asciiAction->setChecked(m_ascii);
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen && chosen == gotoAction) OnGoto();
    // The null test matters here: off the bytes watchAction is null, and so is chosen when the
    // menu is dismissed, so comparing them alone would watch address -1.
    if (chosen && chosen == watchAction) WatchByte(address);
    if (chosen && chosen == wordsAction) SetShowWords(!m_words);
    if (chosen && chosen == asciiAction) SetShowAscii(!m_ascii);
}

void CDataView::WatchByte(int address) {
    const uint16_t byte = static_cast<uint16_t>(address);
    GetDocument()->Tell(GetDocument()->Session().AddWatchpoint({byte, byte, clWatchKind::Write}));
}

bool CDataView::ShowAddress(int address) {
    // The end is exclusive: for 256 bytes at 0xA000, 0xA0FF is accepted and 0xA100 refused.
    if (address < m_baseAddress || address >= m_baseAddress + m_size) return false;
    m_scroller.SetFirstLine((address - m_baseAddress) / kBytesPerRow);
    return true;
}

void CDataView::OnGoto() {
    int address = 0;
    if (GetDocument() && GetDocument()->AskGotoAddress(this, m_baseAddress, m_baseAddress + m_size, address))
        m_scroller.SetFirstLine((address - m_baseAddress) / kBytesPerRow);
}
