#include "simulator/viewscrolling.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

namespace {

struct KeyScroll {
    Qt::Key key;
    bool horizontal;
    QAbstractSlider::SliderAction action;
};
// Home and End mean the top and the bottom here, with or without Ctrl: the views have no caret.
constexpr KeyScroll kKeyScrolls[] = {
    {Qt::Key_Up, false, QAbstractSlider::SliderSingleStepSub},
    {Qt::Key_Down, false, QAbstractSlider::SliderSingleStepAdd},
    {Qt::Key_PageUp, false, QAbstractSlider::SliderPageStepSub},
    {Qt::Key_PageDown, false, QAbstractSlider::SliderPageStepAdd},
    {Qt::Key_Home, false, QAbstractSlider::SliderToMinimum},
    {Qt::Key_End, false, QAbstractSlider::SliderToMaximum},
    {Qt::Key_Left, true, QAbstractSlider::SliderSingleStepSub},
    {Qt::Key_Right, true, QAbstractSlider::SliderSingleStepAdd},
};

}  // namespace

bool ScrollByKey(const QKeyEvent& key, QScrollBar* vertical, QScrollBar* horizontal) {
    // Alt and Meta combinations belong to menus and the window system.
    if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return false;
    for (const KeyScroll& scroll : kKeyScrolls) {
        if (key.key() != scroll.key) continue;
        if (QScrollBar* bar = scroll.horizontal ? horizontal : vertical) bar->triggerAction(scroll.action);
        return true;
    }
    return false;
}

void ScrollByWheel(QWheelEvent& wheel, QScrollBar* vertical, QScrollBar* horizontal) {
    const QPoint delta = wheel.angleDelta();
    const bool shifted = wheel.modifiers() & Qt::ShiftModifier;
    const bool sideways = shifted || std::abs(delta.x()) > std::abs(delta.y());
    QScrollBar* bar = sideways ? horizontal : vertical;
    if (!bar) {
        wheel.ignore();
        return;
    }
    // A scroll bar takes Shift as "a page at a time"; here Shift only turns the wheel sideways.
    const QPoint barDelta = sideways && shifted && delta.x() == 0 ? QPoint(delta.y(), 0) : delta;
    QWheelEvent forwarded(wheel.position(), wheel.globalPosition(), QPoint(), barDelta, wheel.buttons(),
                          wheel.modifiers() & ~Qt::ShiftModifier, wheel.phase(), wheel.inverted(),
                          wheel.source());
    QApplication::sendEvent(bar, &forwarded);
    wheel.setAccepted(forwarded.isAccepted());
}
