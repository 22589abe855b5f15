// Scrolling of a fixed-size drawing in a QAbstractScrollArea, for the views that draw their whole
// content in content coordinates and let the scroll bars move it (peripherals, RAM LEDs).
// Call SetContentScroll from the view's initial update and resizeEvent; in paintEvent translate the
// painter by -ContentOffset, and add ContentOffset to mouse positions before hit-testing them.
#pragma once

#include <QPoint>
#include <QSize>

class QAbstractScrollArea;

// Scroll ranges for content of the given size in the area's current viewport: a page is the viewport,
// a line a tenth of it.
void SetContentScroll(QAbstractScrollArea& area, QSize content);

// Content coordinates of the viewport's top-left corner.
QPoint ContentOffset(const QAbstractScrollArea& area);
