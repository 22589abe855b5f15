// Helpers for the widget tests of the views: recording the paint events a widget receives, and rendering
// a widget into an image.
#pragma once

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <vector>

#include "simulator/machine/cl_simulator.h"

// Records every paint event of a widget (for a scroll area, pass its viewport), and whether the machine
// was running at the time.
class PaintRecorder : public QObject {
public:
    PaintRecorder(QWidget* widget, const clSimulator& machine) : m_machine(machine) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            m_rects.push_back(static_cast<QPaintEvent*>(event)->rect());
            if (m_machine.Running()) ++m_whileRunning;
        }
        return false;
    }

    void Clear() {
        m_rects.clear();
        m_whileRunning = 0;
    }

    std::vector<QRect> m_rects;
    int m_whileRunning = 0;

private:
    const clSimulator& m_machine;
};

// What the widget paints, on a magenta ground so that unpainted pixels stand out.
// What a view whose Draw paints onto any painter draws on a white 400x300 image (the registers view also
// records its hit-test positions as it draws).
template <class View>
QImage DrawnImage(View& view) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.Draw(painter);
    return image;
}

inline QImage Render(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

// Lets pending paint and timer events run.
inline void Settle() {
    QTest::qWait(20);
}
