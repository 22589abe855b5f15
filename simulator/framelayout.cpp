#include "simulator/framelayout.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace {

// The distance between two cascaded frames: a title bar and a little.
int CascadeStep(const QMdiSubWindow& frame) {
    return frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame) + 4;
}

}  // namespace

// Read from the area itself: the viewport has no size of its own until the main window first shows,
// and the first frame is placed before that.
QSize AreaRoom(const QMdiArea& area) {
    return area.contentsRect().size();
}

QSize StartupFrameSize(const QMdiSubWindow& frame, const QMdiArea& area) {
    return StartupFrameSize(frame, AreaRoom(area));
}

QSize StartupFrameSize(const QMdiSubWindow& frame, const QSize& room) {
    return (room * 3 / 4).expandedTo(frame.sizeHint()).boundedTo(room);
}

void PlaceFrame(QMdiSubWindow& frame, const QMdiSubWindow* previous, const QMdiArea& area) {
    PlaceFrame(frame, previous, AreaRoom(area));
}

void PlaceFrame(QMdiSubWindow& frame, const QMdiSubWindow* previous, const QSize& room) {
    frame.resize(StartupFrameSize(frame, room));
    const int step = CascadeStep(frame);
    QPoint at(0, 0);
    if (previous) at = previous->pos() + QPoint(step, step);
    if (at.x() + frame.width() > room.width() || at.y() + frame.height() > room.height()) at = QPoint(0, 0);
    frame.move(at);
}

void CascadeFrames(QMdiArea& area) {
    QMdiSubWindow* active = area.activeSubWindow();
    const QSize room = AreaRoom(area);
    int offset = 0;
    for (QMdiSubWindow* frame : area.subWindowList(QMdiArea::StackingOrder)) {
        if (!frame->isVisible() || frame->isMinimized()) continue;
        if (frame->isMaximized()) frame->showNormal();
        const QSize size = StartupFrameSize(*frame, area);
        // A frame that would reach past the area's right or bottom edge is pulled back inside it.
        const QPoint at(std::min(offset, room.width() - size.width()),
                        std::min(offset, room.height() - size.height()));
        frame->setGeometry(QRect(at, size));
        frame->raise();
        offset += CascadeStep(*frame);
    }
    if (active) area.setActiveSubWindow(active);
}

void ArrangeMinimizedFrames(QMdiArea& area) {
    int x = 0;
    for (QMdiSubWindow* frame : area.subWindowList()) {
        if (!frame->isMinimized()) continue;
        frame->move(x, area.height() - frame->height());
        x += frame->width();
    }
}
