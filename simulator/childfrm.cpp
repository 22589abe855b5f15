#include "childfrm.h"

CChildFrame::CChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    // The frame goes with its view; the caption is the view's, never the document's name.
    setAttribute(Qt::WA_DeleteOnClose);
}
