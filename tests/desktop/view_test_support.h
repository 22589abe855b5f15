// Helpers for the widget tests of the views: answering the value dialog from inside its modal loop,
// recording the paint events a widget receives, and rendering a widget into an image.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "cl_simulator.h"
#include "registervalue.h"

// While alive, answers the first value dialog that opens: types `text` and presses OK, or cancels.
class DialogAnswerer {
public:
    explicit DialogAnswerer(const QString& text, bool accept = true) {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this, text, accept] {
            auto* dialog = qobject_cast<CRegisterValue*>(QApplication::activeModalWidget());
            if (!dialog) return;
            m_timer.stop();
            m_seen = true;
            m_label = dialog->m_label;
            m_shownValue = dialog->Edit()->text();
            m_title = dialog->windowTitle();
            if (accept) {
                dialog->Edit()->setText(text);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        m_timer.start();
    }

    bool m_seen = false;
    QString m_label;
    QString m_shownValue;
    QString m_title;

private:
    QTimer m_timer;
};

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
            if (m_machine.m_running) ++m_whileRunning;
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
