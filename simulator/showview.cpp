/*
 * Walks the document's views in order and raises the first one that both sits in an MDI subwindow
 * and is accepted, and otherwise opens a new frame from the template.
 */
#include "simulator/showview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

CBrontiumView* ShowViewOf(CBrontiumDoc& doc, QMdiArea& area, const CDocTemplate& tmpl,
                          const std::function<bool(CBrontiumView*)>& isKind, bool& opened) {
    opened = false;
    for (CBrontiumView* view : doc.Views()) {
        auto* frame = qobject_cast<QMdiSubWindow*>(view->Widget()->parentWidget());
        if (!frame || !isKind(view)) continue;
        area.setActiveSubWindow(frame);
        frame->raise();
        return view;
    }
    opened = true;
    return tmpl.OpenFrame(doc, area);
}
