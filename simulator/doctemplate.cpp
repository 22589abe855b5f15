#include "simulator/doctemplate.h"

#include <QMdiArea>

#include "simulator/brontiumdoc.h"
#include "simulator/brontiumview.h"
#include "simulator/childfrmnonclose.h"
#include "simulator/framelayout.h"

CBrontiumView* CDocTemplate::OpenFrame(CBrontiumDoc& doc, QMdiArea& area) const {
    CBrontiumView* view = m_factory();
    CChildFrame* frame = m_frame == FrameKind::NonClosable ? new CChildFrameNonClose : new CChildFrame;
    frame->setWidget(view->Widget());
    view->AttachDocument(&doc);
    QMdiSubWindow* active = area.activeSubWindow();
    area.addSubWindow(frame);
    frame->show();
    area.setActiveSubWindow(frame);
    view->OnInitialUpdate();
    // Placed once the view knows its content, which sets the least size of the frame.
    PlaceFrame(*frame, active, area);
    return view;
}
