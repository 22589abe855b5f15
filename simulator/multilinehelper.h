// Line scrolling shared by the views that list lines of equal height (disassembly, data, trace). The
// owning QWidget sets m_pLineHeight, m_pNofLines and m_pParent, calls Create once it is attached,
// forwards its resizeEvent to OnSize and its key and wheel events to OnKey and OnWheel, and paints lines
// m_firstLine .. m_firstLine + m_nofVisibleLines - 1 at y = i * line height, shifted left by m_xOffset.
// The helper owns a 15-pixel vertical scroll bar at the right edge and, while the owner's lines are
// wider than the room beside it (SetContentWidth), a horizontal one along the bottom; it handles their
// actions itself and never writes the line count it points at.
#pragma once

#include <QSize>

class QKeyEvent;
class QScrollBar;
class QWheelEvent;
class QWidget;

class CMultiLineHelper {
public:
    // Width of the vertical scroll bar at the right edge of the owner, and height of the horizontal one.
    static constexpr int kScrollBarWidth = 15;

    CMultiLineHelper() = default;
    CMultiLineHelper(const CMultiLineHelper&) = delete;
    CMultiLineHelper& operator=(const CMultiLineHelper&) = delete;

    void Create(int controlId);
    // Recomputes the visible lines and the scroll bars from the current line count; repaints the owner.
    void UpdateScrollInfo();
    // action: a QAbstractSlider::SliderAction; position: the thumb position for SliderMove.
    void OnVScroll(int action, int position);
    void OnSize(int type, int cx, int cy);
    // Brings firstLine (0 <= firstLine < N) as near to the top as the last page allows.
    void SetFirstLine(int firstLine);

    // Width in pixels of the widest line as the owner draws it; wider than the room left of the vertical
    // scroll bar, it brings up the horizontal one.
    void SetContentWidth(int width);
    // Room for the widest line and kNaturalLines lines beside the vertical scroll bar: the owner's size
    // hint.
    QSize NaturalSize() const;
    static constexpr int kNaturalLines = 16;
    // Scrolling keys and the wheel; OnKey is false for a key that does not scroll.
    bool OnKey(const QKeyEvent& key);
    void OnWheel(QWheelEvent& wheel);

    QScrollBar* m_scrollBar = nullptr;
    QScrollBar* m_hScrollBar = nullptr;
    int* m_pLineHeight = nullptr;
    const int* m_pNofLines = nullptr;
    QWidget* m_pParent = nullptr;
    int m_firstLine = 0;
    int m_nofVisibleLines = 0;
    bool m_created = false;
    int m_contentWidth = 0;
    // How far the lines are scrolled to the left, in pixels.
    int m_xOffset = 0;

private:
    int NofLines() const { return m_pNofLines ? *m_pNofLines : 0; }
    void ApplyPosition();
    void PlaceScrollBars(bool wide);
};
