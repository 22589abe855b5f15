// Vertical line scrolling shared by the views that list lines of equal height (disassembly, data,
// trace). The owning QWidget sets m_pLineHeight, m_pNofLines and m_pParent, calls Create once it is
// attached, forwards its resizeEvent to OnSize, and paints lines m_firstLine .. m_firstLine +
// m_nofVisibleLines - 1 at y = i * line height. The helper owns a 15-pixel scroll bar at the right
// edge and handles its actions itself; it never writes the line count it points at.
#pragma once

class QScrollBar;
class QWidget;

class CMultiLineHelper {
public:
    // Width of the scroll bar at the right edge of the owner.
    static constexpr int kScrollBarWidth = 15;

    CMultiLineHelper() = default;
    CMultiLineHelper(const CMultiLineHelper&) = delete;
    CMultiLineHelper& operator=(const CMultiLineHelper&) = delete;

    void Create(int controlId);
    // Recomputes the visible lines and the scroll bar from the current line count; repaints the owner.
    void UpdateScrollInfo();
    // action: a QAbstractSlider::SliderAction; position: the thumb position for SliderMove.
    void OnVScroll(int action, int position);
    void OnSize(int type, int cx, int cy);
    // Brings firstLine (0 <= firstLine < N) as near to the top as the last page allows.
    void SetFirstLine(int firstLine);

    QScrollBar* m_scrollBar = nullptr;
    int* m_pLineHeight = nullptr;
    int* m_pNofLines = nullptr;
    QWidget* m_pParent = nullptr;
    int m_firstLine = 0;
    int m_nofVisibleLines = 0;
    bool m_created = false;

private:
    int NofLines() const { return m_pNofLines ? *m_pNofLines : 0; }
    void ApplyPosition();
};
