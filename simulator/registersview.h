// The "Registers" window: PC, SP, PS with its eight flags, R0-R3, the memory map with the two
// break-on-access boxes, and the vector base selector. A double-click on a register row edits its value
// (CRegisterValue), on a flag cell flips that PS bit; a click on a box or a selector changes the
// machine at once. Positions found by the last Draw are what the mouse handlers hit-test.
#pragma once

#include <QFont>
#include <QPen>

#include "simulator/brontiumview.h"
#include "simulator/contentscrollarea.h"

class QPainter;

class CRegistersView : public CContentScrollArea, public CBrontiumView {
    Q_OBJECT
public:
    explicit CRegistersView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;

    // Draws the view in content coordinates and records the hit-test positions.
    void Draw(QPainter& painter);

    static constexpr int kNofRows = 7;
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
    // The bounds of everything the last Draw drew.
    QRect m_drawn;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The scrolling size: everything Draw draws, measured by drawing once.
    QSize DrawnSize();
    void EditRegister(int row);

    QFont m_font;
    QFont m_boldFont;
    QFont m_italicFont;
    QPen m_crossPen;
};
