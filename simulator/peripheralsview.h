// The "Peripherals" window: the cycle count, the timer block and the input/output block with a four-way
// joystick (five circles) and twelve switches (boxes, crossed while the switch bit is 1). A click on a
// circle or a box changes the machine's inputs through the document's edits (SelectJoystick /
// ToggleSwitch); the machine copies the input word into memory at its next step. Every change hint repaints
// the view, also during a run, so the counters follow each step. Hovering a circle or a box shows the
// input word in every format. From the keyboard, Tab and Shift+Tab move the focus between the joystick
// and each switch (framed while the focus came by key); the arrow keys point the joystick while it has
// that focus (and scroll otherwise), Space centres it or toggles the focused switch, and the keys 4-9 and
// A-F toggle the switch of that label.
#pragma once

#include <QFont>
#include <QSize>

#include "simulator/brontiumview.h"
#include "simulator/contentscrollarea.h"
#include "simulator/paintedfocus.h"

class QPainter;

class CPeripheralsView : public CContentScrollArea, public CBrontiumView {
    Q_OBJECT
public:
    explicit CPeripheralsView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;

    // Draws the view in content coordinates and records the joystick base line.
    void Draw(QPainter& painter);
    // The tooltip of the joystick circle or switch box under a point of the viewport; empty elsewhere.
    QString ToolTipAt(QPoint viewportPoint) const;

    // Column of switch 0, in rows; switch s stands at column kFirstSwitchColumn + 2 s.
    static constexpr int kFirstSwitchColumn = 10;
    static constexpr int kNofSwitches = 12;
    // A row is as high as the font's pixel size.
    int LineHeight() const { return m_font.pixelSize(); }
    // Everything drawn, down to the right and bottom lines of the I/O block frame.
    QSize ContentSize() const;

    // The places the keyboard focus visits: the joystick, then the switches from 0 on. The accessible
    // items are these, then the counters.
    static constexpr int kJoystickItem = 0;
    static constexpr int kNofFocusItems = 1 + kNofSwitches;
    int FocusItem() const { return m_focus.Item(); }

    void OnLookChanged() override;
    QString HelpTopic() const override;
    int AccessibleItemCount() const override;
    CAccessibleItem AccessibleItem(int index) const override;
    int AccessibleFocusItem() const override { return m_focus.Item(); }

    // Top of the row below the "Input" line, found while drawing: the joystick hangs from it and the
    // switch boxes stand three lines below it.
    int m_joystickBase = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void DrawJoystick(QPainter& painter);
    void DrawSwitches(QPainter& painter);
    // The position 0..4 whose circle holds the content point, or -1.
    int JoystickAt(QPoint point) const;
    // The switch 0..11 whose column on the switch row holds the content point, or -1.
    int SwitchAt(QPoint point) const;
    // Where a focus item is drawn, in content coordinates.
    QRect ItemRect(int item) const;

    QFont m_font;
    // The frame shows, and the arrow keys point the joystick, once the focus came or moved by key.
    CPaintedFocus m_focus{*this, kNofFocusItems};
};
