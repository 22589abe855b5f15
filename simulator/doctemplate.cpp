#include "doctemplate.h"

#include <QMdiArea>
#include <QStyle>

#include "brontiumdoc.h"
#include "brontiumview.h"
#include "childfrmnonclose.h"

namespace {

// A new frame covers three quarters of the area, one title bar down and right of the active frame;
// where that would leave the area it starts again at the top left.
void PlaceFrame(QMdiSubWindow& frame, QMdiSubWindow* active, const QMdiArea& area) {
    frame.resize(area.width() * 3 / 4, area.height() * 3 / 4);
    const int step = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame) + 4;
    QPoint at(0, 0);
    if (active) at = active->pos() + QPoint(step, step);
    if (at.x() + frame.width() > area.width() || at.y() + frame.height() > area.height()) at = QPoint(0, 0);
    frame.move(at);
}

}  // namespace

CBrontiumView* CDocTemplate::OpenFrame(CBrontiumDoc& doc, QMdiArea& area) const {
    CBrontiumView* view = m_factory();
    CChildFrame* frame = m_frame == FrameKind::NonClosable ? new CChildFrameNonClose : new CChildFrame;
    frame->setWidget(view->Widget());
    view->AttachDocument(&doc);
    QMdiSubWindow* active = area.activeSubWindow();
    area.addSubWindow(frame);
    PlaceFrame(*frame, active, area);
    frame->show();
    area.setActiveSubWindow(frame);
    view->OnInitialUpdate();
    return view;
}
