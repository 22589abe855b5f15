// Keyboard and wheel scrolling shared by every view, as in a text editor: the arrow keys move a line (or
// a column step), PageUp and PageDown a page, Home and End (with or without Ctrl) go to the top and the
// bottom; the wheel moves the vertical scroll bar, and a sideways wheel or Shift with the wheel the
// horizontal one. A view forwards its key and wheel events with its own scroll bars:
//   void keyPressEvent(QKeyEvent* e) override { if (!ScrollByKey(*e, vbar, hbar)) QWidget::keyPressEvent(e);
//   } void wheelEvent(QWheelEvent* e) override { ScrollByWheel(*e, vbar, hbar); }
#pragma once

class QKeyEvent;
class QScrollBar;
class QWheelEvent;

// Triggers the scroll-bar action of a scrolling key; false (nothing done) for any other key. Either bar
// may be null.
bool ScrollByKey(const QKeyEvent& key, QScrollBar* vertical, QScrollBar* horizontal);

// Hands a wheel turn to the scroll bar it moves, which steps by its own line steps and keeps the rest of
// a partial turn for the next one. Either bar may be null.
void ScrollByWheel(QWheelEvent& wheel, QScrollBar* vertical, QScrollBar* horizontal);
