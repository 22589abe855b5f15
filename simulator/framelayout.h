// Where the child frames go in the main window's MDI area: a new frame's place and size, and the
// Cascade and Arrange Icons commands. A frame's start-up size is three quarters of the area, never
// smaller than what its view needs to show its content (the frame's size hint) and never larger than
// the area.
//   PlaceFrame(*frame, area.activeSubWindow(), area);   // before the new frame is activated
//   CascadeFrames(area);                                // Window > Cascade
//   ArrangeMinimizedFrames(area);                       // Window > Arrange Icons
#pragma once

#include <QSize>

class QMdiArea;
class QMdiSubWindow;

QSize StartupFrameSize(const QMdiSubWindow& frame, const QMdiArea& area);
// The same within a part of the area, from its top left corner, room in size.
QSize StartupFrameSize(const QMdiSubWindow& frame, const QSize& room);

// Gives the frame its start-up size, one title bar down and right of `previous` (or at the top left
// without one); where that would leave the area it starts again at the top left.
void PlaceFrame(QMdiSubWindow& frame, const QMdiSubWindow* previous, const QMdiArea& area);
// The same within a part of the area, from its top left corner, room in size.
void PlaceFrame(QMdiSubWindow& frame, const QMdiSubWindow* previous, const QSize& room);
// The room inside the area's frame, which the frames share.
QSize AreaRoom(const QMdiArea& area);

// Every visible frame that is not minimised, bottom to top, one title bar down and right of the one
// before, at its start-up size and inside the area; the stacking order and the active frame stay.
void CascadeFrames(QMdiArea& area);

// The minimised frames in a row along the bottom edge.
void ArrangeMinimizedFrames(QMdiArea& area);
