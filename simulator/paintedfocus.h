// The keyboard focus of a view that paints its controls itself (registers, peripherals): which painted
// place has it, the dotted frame around it once it came or moved by key, Tab and Shift+Tab through the
// places, and telling assistive technology (viewaccessible.h) where it is. The view forwards its focus
// events to it and has it draw the frame:
//   CPaintedFocus m_focus{*this, kNofFocusItems};
//   m_focus.FocusIn(*event);                                   // in focusInEvent
//   return m_focus.Move(next) || Base::focusNextPrevChild(next);  // in focusNextPrevChild
//   m_focus.Draw(painter, ItemRect(m_focus.Item()));          // when painting
#pragma once

#include <QRect>

class CContentScrollArea;
class QFocusEvent;
class QPainter;

class CPaintedFocus {
public:
    // count places, 0 to count - 1, in Tab order; the first has the focus to begin with.
    CPaintedFocus(CContentScrollArea& view, int count) : m_view(view), m_count(count) {}

    int Item() const { return m_item; }
    // Whether the frame shows (while the view has the focus).
    bool Shown() const { return m_shown; }
    // Puts the focus on item with its frame shown, and says so to assistive technology.
    void Set(int item);
    // Shows the frame (a key acted on the place) or hides it (the focus went), and repaints.
    void Show(bool shown);
    // Tab (next) or Shift+Tab: the next place within the view; false past the first or last, where the
    // focus leaves the view.
    bool Move(bool next);
    // The focus came by Tab (to the first place) or Shift+Tab (to the last).
    void FocusIn(const QFocusEvent& event);
    // The dotted frame around rect, the focused place in content coordinates, while it shows.
    void Draw(QPainter& painter, const QRect& rect) const;
    // A place's rectangle in content coordinates, as the view's accessible item gives it.
    QRect AccessibleRect(const QRect& contentRect) const;

private:
    CContentScrollArea& m_view;
    int m_count;
    int m_item = 0;
    bool m_shown = false;
};
