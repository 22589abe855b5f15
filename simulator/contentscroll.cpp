#include "contentscroll.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

void SetRange(QScrollBar& bar, int content, int page) {
    bar.setRange(0, std::max(0, content - page));
    bar.setPageStep(std::max(1, page));
    bar.setSingleStep(std::max(1, page / 10));
}

}  // namespace

// NOTE: a scroll bar that appears or goes shrinks or grows the viewport, which resizes the area again,
// so the ranges settle on the next call.
void SetContentScroll(QAbstractScrollArea& area, QSize content) {
    const QSize page = area.viewport()->size();
    SetRange(*area.horizontalScrollBar(), content.width(), page.width());
    SetRange(*area.verticalScrollBar(), content.height(), page.height());
}

QPoint ContentOffset(const QAbstractScrollArea& area) {
    return {area.horizontalScrollBar()->value(), area.verticalScrollBar()->value()};
}
