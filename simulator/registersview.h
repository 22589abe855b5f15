// The "Registers" window: PC, SP, PS with its eight flags, R0-R3, the memory map with the two
// break-on-access boxes, and the vector base selector. A double-click on a register row edits its value
// (CRegisterValue), on a flag cell flips that PS bit; a click on a box or a selector changes the
// machine at once. Positions found by the last Draw are what the mouse handlers hit-test. Hovering a
// register or a flag shows its value in every format; the context menu shows the registers in
// hexadecimal (at first), unsigned or signed decimal. The registers and flags that the last step or run
// changed are drawn on a coloured ground while View > Highlight Changes is on. From the keyboard, Tab and
// Shift+Tab move the focus through the registers, the flags, the boxes and the selectors (framed while
// the focus came by key); Space toggles a flag, a box or a selector, Enter edits a register.
#pragma once

#include <QFont>

#include "simulator/brontiumview.h"
#include "simulator/contentscrollarea.h"
#include "simulator/paintedfocus.h"
#include "simulator/valueformat.h"

class QPainter;

class CRegistersView : public CContentScrollArea, public CBrontiumView {
    Q_OBJECT
public:
    explicit CRegistersView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;

    // Draws the view in content coordinates and records the hit-test positions.
    void Draw(QPainter& painter);
    // The tooltip of the register or flag under a point of the viewport; empty elsewhere.
    QString ToolTipAt(QPoint viewportPoint) const;
    // The registers' number format: Hexadecimal, Unsigned or Signed; kept in the settings.
    ValueFormat Format() const { return m_format; }
    void SetFormat(ValueFormat format);

    static constexpr int kNofRows = 7;
    // The places the keyboard focus visits, in Tab order: the registers, the flags (from the left), the
    // two break-on-access boxes and the two vector base selectors. They are the accessible items too.
    static constexpr int kFirstFlagItem = kNofRows;
    static constexpr int kFirstBoxItem = kFirstFlagItem + 8;
    static constexpr int kFirstSelectorItem = kFirstBoxItem + 2;
    static constexpr int kNofItems = kFirstSelectorItem + 2;
    int FocusItem() const { return m_focus.Item(); }

    void OnLookChanged() override;
    QString HelpTopic() const override;
    int AccessibleItemCount() const override { return Machine() ? kNofItems : 0; }
    CAccessibleItem AccessibleItem(int index) const override;
    int AccessibleFocusItem() const override { return m_focus.Item(); }
    // Left of each vector base selector, in rows.
    static constexpr int kVectorColumn[2] = {5, 15};
    // A row is as high as the font's pixel size.
    int LineHeight() const { return m_font.pixelSize(); }

    // Found while drawing: top of each register row, left of the PS flag cells, left of the check
    // boxes, top of the two check-box rows, top of the vector base row.
    int m_rowTop[kNofRows] = {};
    int m_flagsLeft = 0;
    int m_checkLeft = 0;
    int m_checkTop[2] = {};
    int m_vectorTop = 0;
    // Right of each register row's value, and of each box's and selector's text.
    int m_rowRight[kNofRows] = {};
    int m_checkRight = 0;
    int m_vectorRight[2] = {};
    // The bounds of everything the last Draw drew.
    QRect m_drawn;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The row whose register holds a content point, or -1; bit gets the PS flag cell's bit there, or -1.
    int RowAt(QPoint at, int& bit) const;
    // The scrolling size: everything Draw draws, measured by drawing once.
    QSize DrawnSize();
    void EditRegister(int row);
    // The register's value as the view shows it.
    QString RegisterValueText(int row) const;
    // Space or Enter on a focus item: toggles it, or edits a register.
    void ActOnItem(int item);
    // Where a focus item is drawn, in content coordinates.
    QRect ItemRect(int item) const;
    // Takes the font and the ground of the present zoom and theme.
    void TakeLook();

    QFont m_font;
    QFont m_boldFont;
    QFont m_italicFont;
    ValueFormat m_format = ValueFormat::Hexadecimal;
    // The frame shows once the focus came or moved by key.
    CPaintedFocus m_focus{*this, kNofItems};
};
