/*
 * Draws the peripheral readouts and turns clicks and keys into joystick and switch edits. No input
 * state is kept here: each drawing, tooltip and accessible item reads the machine afresh, and
 * changes go out through GetDocument()->Edit and come back as an update hint that requests a
 * repaint. Positions are counted in rows of LineHeight() below m_joystickBase, which Draw sets.
 * Drawing, hit tests and focus rectangles repeat the same column and row sums, so a layout change
 * must be made in all of them. Until the first Draw with a machine the base is -1, and clicks,
 * tooltips and accessible rectangles give no result.
 */
#include "simulator/peripheralsview.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <array>

#include "simulator/brontiumdoc.h"
#include "simulator/machine/cl_peripheral_rows.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/valueformat.h"
#include "simulator/viewaccessible.h"
#include "simulator/viewtext.h"
#include "simulator/viewtheme.h"
#include "simulator/viewtooltip.h"
#include "simulator/viewzoom.h"

namespace {

// The joystick, in rows: the column of each circle, its row below the base line, and the digit of its
// direction bit with the digit's place relative to the circle. Index = position.
struct JoystickCircle {
    int column;
    int row;
    const char* digit;
    int digitDx;
    int digitDy;
};
// The index is the value SelectJoystick takes and Joystick() returns, and it also indexes
// kJoystickNames, so the orders must match. A direction's digit is its index minus one: left is
// position 3 and carries digit 2.
constexpr JoystickCircle kJoystick[] = {
    {4, 3, nullptr, 0, 0},  // 0 centre
    {4, 1, "0", 0, -1},     // 1 up: digit above
    {4, 5, "1", 0, 1},      // 2 down: digit below
    {2, 3, "2", -1, 0},     // 3 left: digit to the left
    {6, 3, "3", 1, 0},      // 4 right: digit to the right
};
// The directions' names in the tooltips, by position.
constexpr const char* kJoystickNames[] = {"centre", "up", "down", "left", "right"};
// The joystick position each arrow key chooses.
struct ArrowPosition {
    int key;
    int position;
};
constexpr ArrowPosition kArrowPositions[] = {
    {Qt::Key_Up, 1}, {Qt::Key_Down, 2}, {Qt::Key_Left, 3}, {Qt::Key_Right, 4}};
// The counters read out after the focus places: the peripheral rows before Input.
constexpr int kNofCounters = 4;

// Fixed gaps and insets pass through here; lengths counted in rows use LineHeight() instead.
int S(int pixels) {
    return CViewZoom::Scaled(pixels);
}

// The symbol in the row above each switch box (the buttons of a game pad).
enum class SwitchSymbol { None, Square, Triangle, Circle, Cross, Text };
// The text is read only when the symbol is Text; for the other symbols it stays null.
struct SwitchMark {
    SwitchSymbol symbol;
    const char* text;
};
// Indexed by switch number, not by label: entry 4, marked L1, belongs to the switch labelled 8.
// The last four switches have no symbol.
constexpr SwitchMark kSwitchMarks[CPeripheralsView::kNofSwitches] = {
    {SwitchSymbol::Square, nullptr}, {SwitchSymbol::Triangle, nullptr}, {SwitchSymbol::Circle, nullptr},
    {SwitchSymbol::Cross, nullptr},  {SwitchSymbol::Text, "L1"},        {SwitchSymbol::Text, "L2"},
    {SwitchSymbol::Text, "R1"},      {SwitchSymbol::Text, "R2"},        {SwitchSymbol::None, nullptr},
    {SwitchSymbol::None, nullptr},   {SwitchSymbol::None, nullptr},     {SwitchSymbol::None, nullptr},
};

// The shape bounded by left/top inclusive and right/bottom exclusive, as Qt outlines it with a
// one-pixel pen (Qt strokes a rectangle or an ellipse one pixel beyond its width and height).
QRect Cell(int left, int top, int right, int bottom) {
    // For example Cell(0, 0, 16, 16) is 15 wide and high, and its outline covers pixels 0 to 15,
    // so a box of one row fills exactly that row.
    return QRect(left, top, right - left - 1, bottom - top - 1);
}

// A rectangle of four lines through both corners.
void DrawFrame(QPainter& painter, QPoint topLeft, QPoint bottomRight) {
    // The first corner is repeated because a polyline does not close itself. It also leaves the
    // inside unfilled, whereas drawRect would fill it with the painter's current brush.
    const QPoint corners[] = {
        topLeft, {bottomRight.x(), topLeft.y()}, bottomRight, {topLeft.x(), bottomRight.y()}, topLeft};
    painter.drawPolyline(corners, 5);
}

}  // namespace

// The font has to be set before ContentSize() is called, since all row measures come from its
// pixel size.
CPeripheralsView::CPeripheralsView(QWidget* parent) : CContentScrollArea(parent), m_font(ViewFont()) {
    setWindowTitle(QStringLiteral("Peripherals"));
    setFocusPolicy(Qt::StrongFocus);
    SetContentSize(ContentSize());
}

// Must agree with the sums in Draw. With S(n) = n the I/O frame starts from y = 7h + 20 and its
// bottom line lies at y + 8h + 32 = 15h + 52, so one more pixel gives 15h + 53. Its right line at
// 40h + 1 gives the width 40h + 2 in the same way.
QSize CPeripheralsView::ContentSize() const {
    return {40 * LineHeight() + S(2), 15 * LineHeight() + S(53)};
}

// A new font changes the row height, so the scrollable size is set again; m_joystickBase follows
// at the next drawing.
void CPeripheralsView::OnLookChanged() {
    m_font = ViewFont();
    SetContentSize(ContentSize());
}

QString CPeripheralsView::HelpTopic() const {
    return QStringLiteral("brontium.1#joystick");
}

int CPeripheralsView::AccessibleItemCount() const {
    return Machine() ? kNofFocusItems + kNofCounters : 0;
}

// Indexes 0 to 12 are the joystick and the switches, 13 to 16 the first four peripheral rows. The
// Input row is left out because the joystick and switch items already convey it. An index out of
// range, or no machine, gives a default item.
CAccessibleItem CPeripheralsView::AccessibleItem(int index) const {
    CAccessibleItem item;
    const clSimulator* machine = Machine();
    if (!machine || index < 0 || index >= AccessibleItemCount()) return item;
    // Counters get no rectangle, and neither do the other items before the first drawing, when
    // ItemRect would work from a base of -1.
    if (index < kNofFocusItems && m_joystickBase >= 0) item.rect = m_focus.AccessibleRect(ItemRect(index));
    if (index == kJoystickItem) {
        item.name = QStringLiteral("Joystick");
        item.value = QLatin1String(kJoystickNames[machine->Joystick()]);
        item.role = QAccessible::ComboBox;
    } else if (index < kNofFocusItems) {
        const int s = index - 1;
        // The low four input bits belong to the joystick directions, so switch s is bit s + 4:
        // item 1 is switch 0, bit 4.
        const bool on = (machine->Input() >> (s + 4)) & 1;
        item.name = QString::asprintf("Switch %X", s + 4);
        item.value = on ? QStringLiteral("1") : QStringLiteral("0");
        item.role = QAccessible::CheckBox;
        item.checkable = true;
        item.checked = on;
    } else {
        const clPeripheralRow row = PeripheralRows(*machine)[index - kNofFocusItems];
        item.name = QLatin1String(row.m_name);
        // The asterisk takes the padding width from m_digits, so a value of 0x1F with four digits
        // reads 001F.
        item.value = QString::asprintf("%0*llX", row.m_digits, static_cast<unsigned long long>(row.m_value));
    }
    return item;
}

// The joystick's rectangle spans columns 1 to 7 and rows 0 to 6, which takes in the digits around
// the outer circles. A switch's rectangle holds the box and the label below it, but not the symbol
// above.
QRect CPeripheralsView::ItemRect(int item) const {
    const int h = LineHeight();
    if (item == kJoystickItem) return QRect(h, m_joystickBase, 7 * h, 7 * h);
    // Item 4 is switch 3, at column 10 + 2 * 3 = 16.
    const int a = (kFirstSwitchColumn + 2 * (item - 1)) * h;
    const int b = m_joystickBase + 3 * h;
    return QRect(a, b, h, 2 * h).adjusted(-S(2), -S(2), S(2), S(2));
}

bool CPeripheralsView::focusNextPrevChild(bool next) {
    // Tab moves within the view until its last place, Shift+Tab until its first; then the focus leaves.
    return (Machine() && m_focus.Move(next)) || CContentScrollArea::focusNextPrevChild(next);
}

void CPeripheralsView::focusInEvent(QFocusEvent* event) {
    CContentScrollArea::focusInEvent(event);
    m_focus.FocusIn(*event);
}

// Hiding the frame also gives the arrow keys back to scrolling, because keyPressEvent tests
// Shown() before it steers the joystick.
void CPeripheralsView::focusOutEvent(QFocusEvent* event) {
    CContentScrollArea::focusOutEvent(event);
    m_focus.Show(false);
}

void CPeripheralsView::keyPressEvent(QKeyEvent* event) {
    const clSimulator* machine = Machine();
    // The keypad modifier is let through so that digits on the keypad work, and arrow keys on
    // platforms that report them with it. Any other modifier, Shift included, sends the key to the
    // base class.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (!machine || !plain) {
        CContentScrollArea::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (m_focus.Shown() && m_focus.Item() == kJoystickItem) {
        for (const ArrowPosition& arrow : kArrowPositions) {
            if (key != arrow.key) continue;
            GetDocument()->Edit(&clSimulator::SelectJoystick, arrow.position);
            return;
        }
    }
    // Space acts on the current focus item even while its frame is hidden, then shows the frame so
    // the user sees what was changed.
    if (key == Qt::Key_Space) {
        if (m_focus.Item() == kJoystickItem)
            GetDocument()->Edit(&clSimulator::SelectJoystick, 0);
        else
            GetDocument()->Edit(&clSimulator::ToggleSwitch, m_focus.Item() - 1);
        m_focus.Show(true);
        return;
    }
    // A switch's label is its input bit in hexadecimal: switch s is labelled s + 4.
    int label = -1;
    // Keys 0 to 3 give labels below 4, the joystick's bits, and so fall through to the base class.
    // Key C gives 12 and toggles switch 8.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) label = key - Qt::Key_0;
    if (key >= Qt::Key_A && key <= Qt::Key_F) label = 10 + key - Qt::Key_A;
    if (label >= 4) {
        GetDocument()->Edit(&clSimulator::ToggleSwitch, label - 4);
        return;
    }
    CContentScrollArea::keyPressEvent(event);
}

void CPeripheralsView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Peripherals"));
}

// A null hint asks for no repaint here.
void CPeripheralsView::OnUpdate(const clChangeHint* hint) {
    if (hint) RequestRepaint();
}

// Works downwards with y as a running top edge; each row advances it by its height and gap, so a
// row added or removed moves everything below and must be matched in the frame heights and in
// ContentSize().
void CPeripheralsView::Draw(QPainter& painter) {
    const clSimulator* machine = Machine();
    if (!machine) return;
    painter.setFont(m_font);
    painter.setPen(QPen(CViewTheme::Colour(ColourRole::ViewText), 1));
    painter.setBrush(CViewTheme::Colour(ColourRole::ControlGround));
    const int h = LineHeight();
    const int x = S(2);
    int y = 0;
    // Cycle Count, then the timer block's three, then Input.
    const std::array<clPeripheralRow, 5> rows = PeripheralRows(*machine);
    DrawTextTopLeft(painter, x, y, QString::fromStdString(PeripheralRowText(rows[0])));
    y += h + S(4);
    y += h;

    // The height covers the title and three rows, each h + S(4) high.
    DrawFrame(painter, {1, y - S(2)}, {15 * h + 1, y + 4 * h + S(16)});
    DrawTextTopLeft(painter, x, y, QStringLiteral("TIMER BLOCK"));
    y += h + S(4);
    for (int r = 1; r <= 3; ++r) {
        DrawTextTopLeft(painter, x, y, QString::fromStdString(PeripheralRowText(rows[r])));
        y += h + S(4);
    }
    y += h;

    DrawFrame(painter, {1, y - S(2)}, {40 * h + 1, y + 8 * h + S(32)});
    DrawTextTopLeft(painter, x, y, QStringLiteral("I/O BLOCK"));
    y += h + S(6);
    DrawTextTopLeft(painter, x, y, QString::fromStdString(PeripheralRowName(rows[4])));
    y += h + S(4);
    // Must be set before the joystick, switches and focus frame are drawn, since all three measure
    // from it. With h = 16 and S(n) = n it is 9 * 16 + 30 = 174.
    m_joystickBase = y;

    DrawJoystick(painter);
    DrawSwitches(painter);
    // Drawn last so that the frame lies over the controls.
    m_focus.Draw(painter, ItemRect(m_focus.Item()));
}

void CPeripheralsView::DrawJoystick(QPainter& painter) {
    const int selected = Machine()->Joystick();
    const int h = LineHeight();
    for (int p = 0; p < static_cast<int>(std::size(kJoystick)); ++p) {
        const JoystickCircle& c = kJoystick[p];
        const int left = c.column * h;
        const int top = m_joystickBase + c.row * h;
        painter.setBrush(CViewTheme::Colour(ColourRole::ControlGround));
        painter.drawEllipse(Cell(left, top, left + h, top + h));
        // The mark is inset by S(2), which leaves a ring of the ground colour between it and the
        // outline.
        if (p == selected) {
            painter.setBrush(CViewTheme::Colour(ColourRole::ControlMark));
            painter.drawEllipse(Cell(left + S(2), top + S(2), left + h - S(2), top + h - S(2)));
        }
        if (c.digit)
            DrawTextTopLeft(painter, left + c.digitDx * h, top + c.digitDy * h, QString::fromLatin1(c.digit));
    }
    // The last circle may have left the mark colour in the brush, and the switch boxes drawn next
    // are filled with whatever brush is set.
    painter.setBrush(CViewTheme::Colour(ColourRole::ControlGround));
}

void CPeripheralsView::DrawSwitches(QPainter& painter) {
    const uint16_t input = Machine()->Input();
    const int h = LineHeight();
    const QPen thinPen(CViewTheme::Colour(ColourRole::ViewText), 1);
    const QPen crossPen(CViewTheme::Colour(ColourRole::ControlMark), S(2));
    for (int s = 0; s < kNofSwitches; ++s) {
        const int a = (kFirstSwitchColumn + 2 * s) * h;
        const int b = m_joystickBase + 3 * h;
        DrawTextTopLeft(painter, a, b + h, QString::asprintf("%X", s + 4));
        painter.drawRect(Cell(a, b, a + h, b + h));
        // An input of 0x0030 crosses the boxes of switches 0 and 1, labelled 4 and 5.
        if (input & (1u << (s + 4))) {
            painter.setPen(crossPen);
            painter.drawLine(a, b, a + h - 1, b + h - 1);
            painter.drawLine(a, b + h - 1, a + h - 1, b);
            // The symbol of this switch and the boxes and labels after it need the thin pen again.
            painter.setPen(thinPen);
        }
        // The symbol's square in the row above the box.
        const int left = a + S(2), top = b - h + S(2), right = a + h - S(2), bottom = b - S(2);
        switch (kSwitchMarks[s].symbol) {
            case SwitchSymbol::None:
                break;
            case SwitchSymbol::Square:
                painter.drawRect(Cell(left, top, right, bottom));
                break;
            case SwitchSymbol::Triangle: {
                const QPoint corners[] = {{a + h / 2, top}, {right, bottom}, {left, bottom}};
                painter.drawPolygon(corners, 3);
                break;
            }
            case SwitchSymbol::Circle:
                painter.drawEllipse(Cell(left, top, right, bottom));
                break;
            case SwitchSymbol::Cross:
                painter.drawLine(left, top, right, bottom);
                painter.drawLine(left, bottom, right, top);
                break;
            case SwitchSymbol::Text:
                DrawTextTopLeft(painter, a, b - h, QString::fromLatin1(kSwitchMarks[s].text));
                break;
        }
    }
}

// Tests the square around each circle, so its corners count as hits, and the far edges are
// included. The squares lie at least a row apart, so no point falls in two of them.
int CPeripheralsView::JoystickAt(QPoint point) const {
    const int h = LineHeight();
    for (int p = 0; p < static_cast<int>(std::size(kJoystick)); ++p) {
        const int left = kJoystick[p].column * h;
        const int top = m_joystickBase + kJoystick[p].row * h;
        if (point.x() >= left && point.x() <= left + h && point.y() >= top && point.y() <= top + h) return p;
    }
    return -1;
}

// Only the row of the boxes counts; the symbol above and the label below do not react, apart from
// the label row's top edge.
int CPeripheralsView::SwitchAt(QPoint point) const {
    const int h = LineHeight();
    const int rowTop = m_joystickBase + 3 * h;
    if (point.y() < rowTop || point.y() > rowTop + h) return -1;
    // Columns alternate box, gap, box, ...: only even columns hold a switch.
    const int column = point.x() / h - kFirstSwitchColumn;
    // With h = 16, x = 200 is column 12, less 10 gives 2, so switch 1 is hit; x = 210 gives 3, a
    // gap.
    if (column < 0 || column % 2 != 0 || column / 2 >= kNofSwitches) return -1;
    return column / 2;
}

void CPeripheralsView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // The event's rectangle is in viewport coordinates, so the ground is filled before the painter
    // is moved to content coordinates.
    painter.fillRect(event->rect(), CViewTheme::Colour(ColourRole::ViewGround));
    painter.translate(-ContentOffset());
    Draw(painter);
}

void CPeripheralsView::mousePressEvent(QMouseEvent* event) {
    // The hit areas come from the last drawing; before it nothing can be hit.
    if (Machine() && event->button() == Qt::LeftButton && m_joystickBase >= 0) {
        // Adds the scroll offset that paintEvent subtracts. The joystick ends at column 7 and the
        // switches start at column 10, so one press makes at most one edit.
        const QPoint point = event->position().toPoint() + ContentOffset();
        const int position = JoystickAt(point);
        if (position >= 0) GetDocument()->Edit(&clSimulator::SelectJoystick, position);
        const int s = SwitchAt(point);
        if (s >= 0) GetDocument()->Edit(&clSimulator::ToggleSwitch, s);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// Uses the same hit tests as a click, so a tooltip appears exactly where a click would act. The
// centre has no input bit of its own, so its text names none.
QString CPeripheralsView::ToolTipAt(QPoint viewportPoint) const {
    const clSimulator* machine = Machine();
    if (!machine || m_joystickBase < 0) return QString();
    const QPoint point = viewportPoint + ContentOffset();
    const int position = JoystickAt(point);
    const int s = SwitchAt(point);
    QString what;
    if (position == 0) {
        what = QStringLiteral("joystick centre");
    } else if (position > 0) {
        // A direction's bit is 0 while the joystick points there.
        const int bit = position - 1;
        what = QStringLiteral("joystick %1 (bit %2): %3")
                   .arg(QLatin1String(kJoystickNames[position]))
                   .arg(bit)
                   .arg((machine->Input() >> bit) & 1);
    } else if (s >= 0) {
        what =
            QStringLiteral("switch %1 (bit %2): %3").arg(s).arg(s + 4).arg((machine->Input() >> (s + 4)) & 1);
    } else {
        return QString();
    }
    const QString heading = AddressHeading(*machine, static_cast<uint16_t>(clSimulator::kInputAddress)) +
                            QStringLiteral(" input, ") + what;
    return ValueTooltip(heading, machine->Input(), 16);
}

// The help event's position is relative to the viewport, as ToolTipAt expects; all other events
// keep the base class's handling.
bool CPeripheralsView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return CContentScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    return ShowViewToolTip(*help, viewport(), ToolTipAt(help->pos()));
}
