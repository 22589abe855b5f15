#include "childfrm.h"

#include <QCloseEvent>

#include "brontiumdoc.h"
#include "brontiumview.h"

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    // The frame goes with its view; the caption is the view's, never the document's name.
    setAttribute(Qt::WA_DeleteOnClose);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    auto* view = dynamic_cast<CBrontiumView*>(widget());
    CBrontiumDoc* doc = view ? view->GetDocument() : nullptr;
    if (doc && doc->InRun()) {
        doc->CloseAfterRun(this);
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
