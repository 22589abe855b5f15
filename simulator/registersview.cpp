/*
 * Paints the registers, the PS flags, the memory map and the vector base selectors, and turns
 * clicks and keys on them into edits made through the document. Draw is also the layout: while
 * painting it records where each part landed, and ItemRect, RowAt and mousePressEvent read those
 * positions, so they mean something only after a Draw. DrawnSize runs Draw on a scratch image to
 * measure the content. Registers, flags, break boxes and selectors share one run of item numbers,
 * in that order, used by the focus, AccessibleItem and ActOnItem.
 */
#include "simulator/registersview.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>

#include "model/emulator/register_names.h"
#include "simulator/brontiumdoc.h"
#include "simulator/hextext.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/registervalue.h"
#include "simulator/settingskeys.h"
#include "simulator/viewaccessible.h"
#include "simulator/viewoptions.h"
#include "simulator/viewtext.h"
#include "simulator/viewtheme.h"
#include "simulator/viewtooltip.h"
#include "simulator/viewzoom.h"

namespace {

// index picks the entry in both the machine's registers and EMU_RegisterNames. mask cuts the value
// to the register's width, when it is shown and when it is edited.
struct RegisterRow {
    int index;
    uint16_t mask;
};
// The register rows in display order, each under its name in EMU_RegisterNames.
constexpr RegisterRow kRows[CRegistersView::kNofRows] = {
    {REG_PC, 0xFFFF}, {REG_SP, 0xFFFF}, {REG_PS, 0xFF},   {REG_R0, 0xFFFF},
    {REG_R1, 0xFFFF}, {REG_R2, 0xFFFF}, {REG_R3, 0xFFFF},
};
// Must be the place of REG_PS in kRows: Draw puts the flags beside this row, and RowAt looks for
// flags only there.
constexpr int kPsRow = 2;
// PS flag cells, left to right; cell k shows bit 7 - k.
constexpr char kFlagLetters[8] = {'U', 'D', 'C', 'X', 'V', 'Z', 'N', 'I'};

// The memory map rows; the two invalid ranges carry a break-on-access box.
struct MapRow {
    const char* name;
    int low;
    int high;
    int checkBox;  // -1 none, else 0 (low invalid range) or 1 (high invalid range)
};
// The names are padded to twelve characters, the width "%12s" gives the register names in Draw.
// checkBox indexes m_checkTop, and a nonzero one selects the high range in BreakOnAccess.
constexpr MapRow kMapRows[] = {
    {"External RAM", 0x0000, 0x7FFF, -1}, {"  Periphrals", 0x8000, 0x8FFF, -1},
    {"     Invalid", 0x9000, 0x9FFF, 0},  {"Internal RAM", 0xA000, 0xA0FF, -1},
    {"     Invalid", 0xA100, 0xFFFF, 1},
};

// The vector base each selector stands for.
constexpr uint16_t kVectorBases[2] = {0x0000, 0xFFF0};

// The formats the context menu offers, with their menu texts, which are also their settings values.
struct FormatChoice {
    ValueFormat format;
    const char* text;
};
// Changing a text loses the choice saved under the old one: the constructor then finds no match
// and leaves m_format alone.
constexpr FormatChoice kFormatChoices[] = {
    {ValueFormat::Hexadecimal, "Hexadecimal"},
    {ValueFormat::Unsigned, "Unsigned"},
    {ValueFormat::Signed, "Signed"},
};

// Draws text with its top left at (x, y), adds its line cell to drawn; returns its width.
// A row is as high as the font's pixel size.
int TextAt(QPainter& p, QRect& drawn, int x, int y, const QString& text) {
    // The cell added to drawn is the font's pixel size high, so what a glyph may paint below that
    // is not measured.
    const int h = p.font().pixelSize();
    DrawTextTopLeft(p, x, y, text);
    const int width = p.fontMetrics().horizontalAdvance(text);
    drawn |= QRect(x, y, width, h);
    return width;
}

// A heading underlined by a line at y + h.
void Heading(QPainter& p, QRect& drawn, int y, const QString& text) {
    const int h = p.font().pixelSize();
    const int width = TextAt(p, drawn, 0, y, text);
    p.drawLine(0, y + h, width, y + h);
    drawn |= QRect(0, y + h, width + 1, 1);
}

// Both ends count, so a span from left to left + h takes in h + 1 pixels.
bool Within(int v, int low, int high) {
    return low <= v && v <= high;
}

}  // namespace

CRegistersView::CRegistersView(QWidget* parent) : CContentScrollArea(parent) {
    // The viewport fills its own ground from the palette's Base colour, which TakeLook sets; this
    // is why paintEvent paints no background.
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    TakeLook();
    const QString kept = QSettings().value(QLatin1String(SettingsKeys::kRegisterFormat)).toString();
    for (const FormatChoice& choice : kFormatChoices) {
        // A missing or unknown text in the settings matches no choice and changes nothing.
        if (kept == QLatin1String(choice.text)) m_format = choice.format;
    }
}

// Takes the fonts and the ground colour afresh. The bold and italic fonts, for set and clear
// flags, are derived from the plain one, so all three change together.
void CRegistersView::TakeLook() {
    m_font = ViewFont();
    m_boldFont = m_font;
    m_boldFont.setBold(true);
    m_italicFont = m_font;
    m_italicFont.setItalic(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, CViewTheme::Colour(ColourRole::ViewGround));
    viewport()->setPalette(palette);
}

void CRegistersView::OnLookChanged() {
    TakeLook();
    // DrawnSize runs Draw, which needs a machine.
    if (Machine()) SetContentSize(DrawnSize());
}

QString CRegistersView::HelpTopic() const {
    return QStringLiteral("brontium.1#registers");
}

// A format that is not among kFormatChoices is ignored. For a known one the size is measured
// again, since a number's width depends on the format.
void CRegistersView::SetFormat(ValueFormat format) {
    for (const FormatChoice& choice : kFormatChoices) {
        if (choice.format != format) continue;
        m_format = format;
        QSettings().setValue(QLatin1String(SettingsKeys::kRegisterFormat), QLatin1String(choice.text));
        SetContentSize(DrawnSize());
        viewport()->update();
    }
}

void CRegistersView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Registers"));
    // Draw dereferences the machine, so one must be attached by now. This first measuring also
    // fills in the positions that the mouse and focus code read.
    SetContentSize(DrawnSize());
}

void CRegistersView::OnUpdate(const clChangeHint* hint) {
    // The view does not look at what changed: either flag repaints it whole, and a hint with
    // neither leaves it alone.
    if (hint && (hint->m_registersChanged || hint->m_controlsChanged)) RequestRepaint();
}

// The one-pixel image only gives the painter something to draw on. What falls outside it is
// clipped, but the text widths still add up in m_drawn. A width of 200 from x = 0 has right() at
// 199, hence the added 1. The recorded positions are overwritten as in a real paint.
QSize CRegistersView::DrawnSize() {
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    Draw(painter);
    return QSize(m_drawn.right() + 1, m_drawn.bottom() + 1);
}

void CRegistersView::paintEvent(QPaintEvent*) {
    if (!Machine()) return;
    QPainter painter(viewport());
    painter.translate(-ContentOffset());
    Draw(painter);
}

// Needs a machine. The width handed to FormatValue is 8 for PS in the decimal formats only; in
// hexadecimal it is 16 as for the other registers. Six characters hold the longest decimal text,
// "-32768".
QString CRegistersView::RegisterValueText(int row) const {
    const RegisterRow& r = kRows[row];
    const uint16_t value = Machine()->Registers()[r.index] & r.mask;
    // Decimal values stand right-aligned in the widest text of their width.
    return m_format == ValueFormat::Hexadecimal
               ? FormatValue(value, 16, m_format)
               : FormatValue(value, r.mask == 0xFF ? 8 : 16, m_format).rightJustified(6);
}

// Needs a machine and a painter in content coordinates. y moves down section by section, and each
// part that can be clicked or focused has its position stored as it is drawn. Pen, font and brush
// carry over from one part to the next, so a part that changes the pen or the font puts it back.
void CRegistersView::Draw(QPainter& p) {
    const clSimulator& sim = *Machine();
    const int h = LineHeight();
    const QColor ink = CViewTheme::Colour(ColourRole::ViewText);
    const QColor ground = CViewTheme::Colour(ColourRole::ControlGround);
    const QColor mark = CViewTheme::Colour(ColourRole::ControlMark);
    // Null while nothing is highlighted.
    const CChangeMarks* changes =
        CViewOptions::HighlightChanges() && GetDocument() ? &GetDocument()->Changes() : nullptr;
    p.setFont(m_font);
    p.setPen(ink);
    // Every other mark lies inside the text rows, left of their text's end.
    m_drawn = QRect();
    int y = 0;
    Heading(p, m_drawn, y, QStringLiteral("Registers"));
    y = h + CViewZoom::Scaled(2);

    for (int row = 0; row < kNofRows; ++row) {
        const RegisterRow& r = kRows[row];
        const QString name = QString::asprintf("%12s : ", EMU_RegisterNames[r.index]);
        const QString number = RegisterValueText(row);
        if (changes && changes->RegisterChanged(r.index)) {
            const QFontMetrics metrics = p.fontMetrics();
            // The highlight is filled before the text goes on top, and covers the number but not
            // the name.
            p.fillRect(QRect(metrics.horizontalAdvance(name), y, metrics.horizontalAdvance(number), h),
                       CViewOptions::ChangedColour());
        }
        const int width = TextAt(p, m_drawn, 0, y, name + number);
        m_rowTop[row] = y;
        // The width is that of name and number; the label beside PC is not part of the item's
        // rectangle.
        m_rowRight[row] = width;
        if (r.index == REG_PC) {
            // The label nearest below PC, when the program has names.
            const std::string label = sim.Symbols().Describe(sim.Registers()[REG_PC]);
            if (!label.empty()) {
                p.setPen(CViewTheme::Colour(ColourRole::Label));
                TextAt(p, m_drawn, width + h, y, QString::fromStdString(label));
                p.setPen(ink);
            }
        }
        if (row == kPsRow) {
            // The flags start from the right end of the PS text. RowAt uses the same value for
            // every row as the border between the register texts and what lies to their right.
            m_flagsLeft = width;
            for (int k = 0; k < 8; ++k) {
                // k counts cells from the left and bits count from the right, so k = 5, the letter
                // Z, is bit 2.
                const bool set = sim.Registers()[REG_PS] & (1 << (7 - k));
                p.setFont(set ? m_boldFont : m_italicFont);
                p.setPen(set ? ink : CViewTheme::Colour(ColourRole::FlagClear));
                const QString letter(QLatin1Char(kFlagLetters[k]));
                // One cell is left free after the number. With h = 16, the Z cell (k = 5) starts
                // 96 pixels right of m_flagsLeft.
                const int x = m_flagsLeft + (k + 1) * h;
                const bool changed = changes && changes->FlagChanged(7 - k);
                p.fillRect(
                    QRect(x, y, p.fontMetrics().horizontalAdvance(letter), h),
                    changed ? CViewOptions::ChangedColour() : CViewTheme::Colour(ColourRole::ViewGround));
                TextAt(p, m_drawn, x, y, letter);
            }
            p.setFont(m_font);
            p.setPen(ink);
        }
        y += h;
    }

    y += CViewZoom::Scaled(4);
    Heading(p, m_drawn, y, QStringLiteral("Memory Map"));
    y += h + CViewZoom::Scaled(2);
    for (const MapRow& row : kMapRows) {
        const QString text = QString::asprintf("%s : 0x%04X-0x%04X", row.name, row.low, row.high);
        const int width = TextAt(p, m_drawn, 0, y, text);
        if (row.checkBox >= 0) {
            // Both boxes share m_checkLeft and m_checkRight, which keep the values of the last box
            // drawn. That works while the texts of the two rows are equally wide; their tops are
            // kept separately.
            m_checkLeft = width + CViewZoom::Scaled(15);
            m_checkTop[row.checkBox] = y;
            const int side = h - CViewZoom::Scaled(3);
            p.setBrush(ground);
            p.drawRect(m_checkLeft, y, side, side);
            const int textLeft = m_checkLeft + CViewZoom::Scaled(18);
            // The right end takes in the caption, so the focus rectangle surrounds box and caption
            // together.
            m_checkRight = textLeft + TextAt(p, m_drawn, textLeft, y, QStringLiteral("Break on access"));
            const bool on = sim.BreakOnAccess(row.checkBox != 0);
            if (on) {
                p.setPen(QPen(mark, CViewZoom::Scaled(2)));
                p.drawLine(m_checkLeft, y, m_checkLeft + side, y + side);
                p.drawLine(m_checkLeft, y + side, m_checkLeft + side, y);
                // Back to the plain pen, or the rows and headings below would be drawn in the
                // mark's colour and width.
                p.setPen(ink);
            }
        }
        y += h;
    }
    y += CViewZoom::Scaled(4);

    Heading(p, m_drawn, y, QStringLiteral("Vector base"));
    y += h + CViewZoom::Scaled(2);
    m_vectorTop = y;
    const int inset = CViewZoom::Scaled(2);
    for (int i = 0; i < 2; ++i) {
        // The selectors' columns are counted in line heights, so they move apart as the text
        // grows; ItemRect and mousePressEvent work them out the same way.
        const int x = kVectorColumn[i] * h;
        p.setBrush(ground);
        p.drawEllipse(x, y, h - 1, h - 1);
        // When the register holds neither of the two bases, both circles stay empty.
        if (sim.Registers()[REG_VBASE] == kVectorBases[i]) {
            p.setPen(mark);
            p.setBrush(mark);
            p.drawEllipse(x + inset, y + inset, h - 1 - 2 * inset, h - 1 - 2 * inset);
            p.setPen(ink);
        }
        m_vectorRight[i] =
            x + 2 * h + TextAt(p, m_drawn, x + 2 * h, y, QString::asprintf("0x%04X", kVectorBases[i]));
    }
    // The selectors leave a brush set, which the focus mark should not inherit. The mark comes
    // last because ItemRect reads the positions stored above.
    p.setBrush(Qt::NoBrush);
    m_focus.Draw(p, ItemRect(m_focus.Item()).adjusted(-1, -1, 0, 0));
}

// Gives the item's place in content coordinates, as the last Draw left it. The item must be below
// kNofItems, since it is not checked here. The tests go up through the item ranges, so each one
// can rely on those before it having failed.
QRect CRegistersView::ItemRect(int item) const {
    const int h = LineHeight();
    if (item < kFirstFlagItem) return QRect(0, m_rowTop[item], m_rowRight[item], h);
    if (item < kFirstBoxItem) {
        const int k = item - kFirstFlagItem;
        // The rectangle is a full cell of h by h, though the letter itself may be narrower.
        return QRect(m_flagsLeft + (k + 1) * h, m_rowTop[kPsRow], h, h);
    }
    if (item < kFirstSelectorItem) {
        const int box = item - kFirstBoxItem;
        return QRect(m_checkLeft, m_checkTop[box], m_checkRight - m_checkLeft, h);
    }
    const int i = item - kFirstSelectorItem;
    const int left = kVectorColumn[i] * h;
    return QRect(left, m_vectorTop, m_vectorRight[i] - left, h);
}

CAccessibleItem CRegistersView::AccessibleItem(int index) const {
    CAccessibleItem item;
    const clSimulator* sim = Machine();
    // Without a machine or with an index out of range, the item stays as constructed.
    if (!sim || index < 0 || index >= kNofItems) return item;
    item.rect = m_focus.AccessibleRect(ItemRect(index));
    if (index < kFirstFlagItem) {
        item.name = QLatin1String(EMU_RegisterNames[kRows[index].index]);
        item.value = RegisterValueText(index).trimmed();
        item.role = QAccessible::EditableText;
    } else if (index < kFirstBoxItem) {
        // The first flag item is bit 7, the letter U, and the last is bit 0, the letter I.
        const int bit = 7 - (index - kFirstFlagItem);
        const bool set = (sim->Registers()[REG_PS] >> bit) & 1;
        item.name = QStringLiteral("%1 flag").arg(QLatin1Char(kFlagLetters[7 - bit]));
        item.value = set ? QStringLiteral("1") : QStringLiteral("0");
        item.role = QAccessible::CheckBox;
        item.checkable = true;
        item.checked = set;
    } else if (index < kFirstSelectorItem) {
        const bool high = index - kFirstBoxItem == 1;
        item.name = high ? QStringLiteral("Break on access 0xA100-0xFFFF")
                         : QStringLiteral("Break on access 0x9000-0x9FFF");
        item.role = QAccessible::CheckBox;
        item.checkable = true;
        item.checked = sim->BreakOnAccess(high);
    } else {
        const uint16_t base = kVectorBases[index - kFirstSelectorItem];
        item.name = QString::asprintf("Vector base 0x%04X", base);
        item.role = QAccessible::RadioButton;
        item.checkable = true;
        item.checked = sim->Registers()[REG_VBASE] == base;
    }
    // Flags already carry "1" or "0" and registers are not checkable, so only the boxes and
    // selectors get "on" or "off" here.
    item.value = item.checkable && item.value.isEmpty()
                     ? (item.checked ? QStringLiteral("on") : QStringLiteral("off"))
                     : item.value;
    return item;
}

bool CRegistersView::focusNextPrevChild(bool next) {
    // Tab moves within the view until its last place, Shift+Tab until its first; then the focus leaves.
    return (Machine() && m_focus.Move(next)) || CContentScrollArea::focusNextPrevChild(next);
}

void CRegistersView::focusInEvent(QFocusEvent* event) {
    CContentScrollArea::focusInEvent(event);
    m_focus.FocusIn(*event);
}

void CRegistersView::focusOutEvent(QFocusEvent* event) {
    CContentScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CRegistersView::keyPressEvent(QKeyEvent* event) {
    const bool act =
        event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter arrives with KeypadModifier set, so that one modifier is let through;
    // with any other, the key goes to the base class.
    if (!act || !Machine() || event->modifiers() & ~Qt::KeypadModifier) {
        CContentScrollArea::keyPressEvent(event);
        return;
    }
    // Enter edits a register; Space toggles the other places (and leaves a register alone).
    if (m_focus.Item() >= kFirstFlagItem || event->key() != Qt::Key_Space) ActOnItem(m_focus.Item());
    // Runs even when Space did nothing on a register.
    m_focus.Show(true);
}

// Callers must have checked that there is a machine. Flags and boxes are toggled by passing the
// opposite of their present state, while a selector sets its own base whether or not it is already
// chosen.
void CRegistersView::ActOnItem(int item) {
    const clSimulator& sim = *Machine();
    if (item < kFirstFlagItem) {
        EditRegister(item);
    } else if (item < kFirstBoxItem) {
        // Flag items run from left to right and bits from right to left, so the fourth flag item,
        // X, is bit 4.
        const int bit = 7 - (item - kFirstFlagItem);
        GetDocument()->Edit(&clSimulator::SetFlag, bit, !(sim.Registers()[REG_PS] & (1 << bit)));
    } else if (item < kFirstSelectorItem) {
        const bool high = item - kFirstBoxItem == 1;
        GetDocument()->Edit(&clSimulator::SetBreakOnAccess, high, !sim.BreakOnAccess(high));
    } else {
        GetDocument()->Edit(&clSimulator::SetVectorBase, kVectorBases[item - kFirstSelectorItem]);
    }
}

void CRegistersView::mousePressEvent(QMouseEvent* event) {
    const clSimulator* sim = Machine();
    const int h = LineHeight();
    // The positions stored by Draw are in content coordinates, so the scroll offset is added
    // before any comparison.
    const QPoint at = event->position().toPoint() + ContentOffset();
    if (sim && event->button() == Qt::LeftButton) {
        // Only the box reacts: a square of one line height from its left edge, not the caption
        // beside it.
        if (Within(at.x(), m_checkLeft, m_checkLeft + h)) {
            if (Within(at.y(), m_checkTop[0], m_checkTop[0] + h))
                GetDocument()->Edit(&clSimulator::SetBreakOnAccess, false, !sim->BreakOnAccess(false));
            if (Within(at.y(), m_checkTop[1], m_checkTop[1] + h))
                GetDocument()->Edit(&clSimulator::SetBreakOnAccess, true, !sim->BreakOnAccess(true));
        }
        if (Within(at.y(), m_vectorTop, m_vectorTop + h)) {
            const uint16_t base = sim->Registers()[REG_VBASE];
            // Only the selector that is not chosen reacts.
            for (int i = 0; i < 2; ++i) {
                // Besides not being chosen itself, a selector needs the other one to be chosen.
                if (base != kVectorBases[i] && base == kVectorBases[1 - i] &&
                    Within(at.x(), kVectorColumn[i] * h, (kVectorColumn[i] + 1) * h)) {
                    GetDocument()->Edit(&clSimulator::SetVectorBase, kVectorBases[i]);
                    break;
                }
            }
        }
    }
}

// Finds the register row under a point in content coordinates, or -1. bit is set to a PS bit
// number when the point is on a flag, and to -1 otherwise, so callers must look at both results.
// The row's top and bottom edges themselves do not count.
int CRegistersView::RowAt(QPoint at, int& bit) const {
    const int h = LineHeight();
    bit = -1;
    for (int row = 0; row < kNofRows; ++row) {
        const int top = m_rowTop[row];
        if (!(top < at.y() && at.y() < top + h)) continue;
        if (at.x() < m_flagsLeft) return row;
        if (row != kPsRow) return -1;
        // Inverts the cell positions of Draw. With h = 16, a point 100 pixels right of m_flagsLeft
        // gives (100 - 16) / 16 = 5, so bit 2, the letter Z. Past the last cell the result drops
        // below 0 and is rejected.
        const int cellBit = 7 - (at.x() - m_flagsLeft - h) / h;
        if (Within(cellBit, 0, 7)) bit = cellBit;
        return bit >= 0 ? row : -1;
    }
    return -1;
}

void CRegistersView::mouseDoubleClickEvent(QMouseEvent* event) {
    const clSimulator* sim = Machine();
    const QPoint at = event->position().toPoint() + ContentOffset();
    if (!sim || event->button() != Qt::LeftButton) return;
    int bit = -1;
    const int row = RowAt(at, bit);
    if (row < 0) return;
    // No bit means the point was on the name or the number, which opens the dialog; on a flag the
    // double-click toggles it at once.
    if (bit < 0)
        EditRegister(row);
    else
        GetDocument()->Edit(&clSimulator::SetFlag, bit, !(sim->Registers()[REG_PS] & (1 << bit)));
}

QString CRegistersView::ToolTipAt(QPoint viewportPoint) const {
    const clSimulator* sim = Machine();
    int bit = -1;
    // Without a machine RowAt is not asked, and -1 leads to the empty text.
    const int row = sim ? RowAt(viewportPoint + ContentOffset(), bit) : -1;
    if (row < 0) return QString();
    const RegisterRow& r = kRows[row];
    const uint16_t value = sim->Registers()[r.index] & r.mask;
    if (bit >= 0) {
        const QString heading = QStringLiteral("%1 flag (PS bit %2): %3")
                                    .arg(QLatin1Char(kFlagLetters[7 - bit]))
                                    .arg(bit)
                                    .arg((value >> bit) & 1);
        // The heading gives the single flag, while the value passed on is the whole PS register.
        return ValueTooltip(heading, value, 8);
    }
    QString heading = QLatin1String(EMU_RegisterNames[r.index]);
    // A register may hold an address: its name in the program, if any.
    const std::string label = r.index == REG_PS ? std::string() : sim->Symbols().Describe(value);
    if (!label.empty()) heading += QStringLiteral(" (%1)").arg(QString::fromStdString(label));
    return ValueTooltip(heading, value, r.mask == 0xFF ? 8 : 16);
}

bool CRegistersView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return CContentScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    return ShowViewToolTip(*help, viewport(), ToolTipAt(help->pos()));
}

void CRegistersView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The group makes the choices exclude one another. It and the actions belong to the menu and
    // go away with it when this handler returns.
    auto* group = new QActionGroup(&menu);
    for (const FormatChoice& choice : kFormatChoices) {
        QAction* action = menu.addAction(QLatin1String(choice.text));
        action->setCheckable(true);
        action->setChecked(choice.format == m_format);
        action->setActionGroup(group);
        connect(action, &QAction::triggered, this, [this, format = choice.format] { SetFormat(format); });
    }
    menu.exec(event->globalPos());
}

// Needs a machine, and a row within kRows.
void CRegistersView::EditRegister(int row) {
    const RegisterRow& r = kRows[row];
    const uint16_t reg = Machine()->Registers()[r.index];
    CRegisterValue dialog(this);
    dialog.m_label = QLatin1String(EMU_RegisterNames[r.index]);
    // The dialog starts from the hexadecimal value, whichever format the view shows.
    dialog.m_value = Hex(reg & r.mask);
    dialog.m_title = QStringLiteral("Change Register Value");
    if (dialog.exec() != QDialog::Accepted) return;
    uint32_t value = 0;
    QString error;
    // A name of the loaded program (an address: not for PS) comes first; text that neither names
    // nor begins with a number leaves the register as it was, and says why.
    if (!GetDocument()->ReadValue(dialog.m_value, r.index != REG_PS, value, error)) {
        GetDocument()->ShowMessage(error.toUtf8().constData());
        return;
    }
    // The mask drops the bits the register does not have: 0x1234 read for PS is stored as 0x34.
    GetDocument()->Edit(&clSimulator::SetRegister, r.index, static_cast<uint16_t>(value & r.mask));
}
