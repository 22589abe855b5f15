// A scroll area for the views that draw a fixed-size drawing in content coordinates and let the scroll
// bars move it (registers, peripherals, RAM LEDs). The view gives its content size once
// (SetContentSize), translates its painter by -ContentOffset() in paintEvent and adds ContentOffset() to
// mouse positions before hit-testing them. The area keeps the ranges fitted to the viewport, scrolls with
// the keys and the wheel as the line views do, and asks for room for its whole drawing.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QSize>

class CContentScrollArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CContentScrollArea(QWidget* parent = nullptr);

    void SetContentSize(QSize content);
    QSize ContentSize() const { return m_contentSize; }
    // Content coordinates of the viewport's top-left corner.
    QPoint ContentOffset() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FitScrollRanges();

    QSize m_contentSize;
};
