// The base of the views that show lines scrolled by a CMultiLineHelper (disassembly, data, trace): the
// keys, the wheel and the size go to the helper, and the view asks for the helper's natural size. A view
// sets the helper up in OnInitialUpdate and paints translated by -m_scroller.m_xOffset.
#pragma once

#include <QWidget>

#include "simulator/multilinehelper.h"

class CLineScrollView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    QSize sizeHint() const override { return m_scroller.NaturalSize(); }

    CMultiLineHelper m_scroller;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
