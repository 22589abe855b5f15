/*
 * Keeps m_firstLine as the authority for the vertical position: actions of the scroll bar, new
 * sizes and SetFirstLine change it, and ApplyPosition then copies it to the bar and repaints.
 * Horizontally it is the other way round, with m_xOffset following the bar's value.
 * UpdateScrollInfo must run after the line count changes, since the limits elsewhere rely on the
 * visible count it works out.
 */
#include "simulator/multilinehelper.h"

#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "simulator/viewscrolling.h"

// m_pParent and m_pLineHeight must be set before this, and the line height must not be 0, because
// UpdateScrollInfo divides by it. The bars are children of m_pParent, which deletes them.
void CMultiLineHelper::Create(int controlId) {
    m_scrollBar = new QScrollBar(Qt::Vertical, m_pParent);
    m_scrollBar->setObjectName(QString::number(controlId));
    m_scrollBar->setSingleStep(1);
    // A click on a scroll bar gives the keyboard focus to the view itself.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // Qt emits actionTriggered before the bar's value changes, and sliderPosition already holds
    // the proposed position. Setting the value from code does not emit it, so ApplyPosition does
    // not lead back here.
    QObject::connect(m_scrollBar, &QScrollBar::actionTriggered, m_scrollBar,
                     [this](int action) { OnVScroll(action, m_scrollBar->sliderPosition()); });
    m_scrollBar->show();
    m_hScrollBar = new QScrollBar(Qt::Horizontal, m_pParent);
    m_hScrollBar->setFocusPolicy(Qt::NoFocus);
    m_hScrollBar->hide();
    QObject::connect(m_hScrollBar, &QScrollBar::valueChanged, m_hScrollBar, [this](int value) {
        m_xOffset = value;
        m_pParent->update();
    });
    m_firstLine = 0;
    m_created = true;
    UpdateScrollInfo();
}

void CMultiLineHelper::PlaceScrollBars(bool wide) {
    const int width = m_pParent->width();
    const int height = m_pParent->height();
    m_scrollBar->setGeometry(width - kScrollBarWidth, 0, kScrollBarWidth, height);
    m_hScrollBar->setGeometry(0, height - kScrollBarWidth, std::max(0, width - kScrollBarWidth),
                              kScrollBarWidth);
    m_hScrollBar->setVisible(wide);
}

void CMultiLineHelper::UpdateScrollInfo() {
    const int n = NofLines();
    const int room = m_pParent->width() - kScrollBarWidth;
    // Decided before the height, because the horizontal bar takes 15 pixels from the lines: with
    // 16-pixel lines a height of 300 shows 18 lines without it and 285 / 16 = 17 with it.
    const bool wide = m_contentWidth > room;
    const int height = m_pParent->height() - (wide ? kScrollBarWidth : 0);
    m_nofVisibleLines = std::min(std::max(0, height) / *m_pLineHeight, n);
    // After lines were removed or the window grew, moves up so that the last page is full.
    if (m_firstLine + m_nofVisibleLines > n) m_firstLine = n - m_nofVisibleLines;
    if (m_scrollBar) {
        m_scrollBar->setRange(0, n - m_nofVisibleLines);
        m_scrollBar->setPageStep(std::max(1, m_nofVisibleLines - 1));
    }
    if (m_hScrollBar) {
        PlaceScrollBars(wide);
        m_hScrollBar->setRange(0, wide ? m_contentWidth - room : 0);
        m_hScrollBar->setPageStep(std::max(1, room));
        m_hScrollBar->setSingleStep(*m_pLineHeight);
        // setRange may have reduced the value to fit a narrower range.
        m_xOffset = m_hScrollBar->value();
    }
    ApplyPosition();
}

void CMultiLineHelper::OnVScroll(int action, int position) {
    const int n = NofLines();
    // A page keeps one line of the previous one in view.
    const int page = m_nofVisibleLines - 1;
    // clang-format off
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: m_firstLine -= 1; break;
        case QAbstractSlider::SliderSingleStepAdd: m_firstLine += 1; break;
        case QAbstractSlider::SliderPageStepSub: m_firstLine -= page; break;
        case QAbstractSlider::SliderPageStepAdd: m_firstLine += page; break;
        case QAbstractSlider::SliderMove: m_firstLine = position; break;
        case QAbstractSlider::SliderToMinimum: m_firstLine = 0; break;
        case QAbstractSlider::SliderToMaximum: m_firstLine = n - m_nofVisibleLines; break;
        default: break;
    }
    // clang-format on
    if (m_firstLine < 0) m_firstLine = 0;
    // With 100 lines and 20 visible, a page down from 70 gives 89, which is brought back to 80.
    if (m_firstLine + m_nofVisibleLines >= n) m_firstLine = n - m_nofVisibleLines;
    ApplyPosition();
}

void CMultiLineHelper::OnSize(int, int, int) {
    // Resize events can arrive before Create. The arguments are ignored, as the size is read from
    // m_pParent.
    if (!m_created) return;
    UpdateScrollInfo();
}

void CMultiLineHelper::SetFirstLine(int firstLine) {
    // Limits the upper end alone, so the caller must not pass a negative line.
    m_firstLine = std::min(NofLines() - m_nofVisibleLines, firstLine);
    ApplyPosition();
}

void CMultiLineHelper::SetContentWidth(int width) {
    if (width == m_contentWidth) return;
    m_contentWidth = width;
    // NaturalSize depends on the width, so the layout has to ask for the size hint again.
    m_pParent->updateGeometry();
    if (m_created) UpdateScrollInfo();
}

QSize CMultiLineHelper::NaturalSize() const {
    return QSize(m_contentWidth + kScrollBarWidth, kNaturalLines * *m_pLineHeight);
}

bool CMultiLineHelper::OnKey(const QKeyEvent& key) {
    return ScrollByKey(key, m_scrollBar, m_hScrollBar);
}

void CMultiLineHelper::OnWheel(QWheelEvent& wheel) {
    ScrollByWheel(wheel, m_scrollBar, m_hScrollBar);
}

void CMultiLineHelper::ApplyPosition() {
    // Inside an action of the scroll bar this also replaces the position the bar would have taken.
    if (m_scrollBar) m_scrollBar->setValue(m_firstLine);
    // Repaints even if the bar's value stayed the same, since the lines or their number may have
    // changed.
    m_pParent->update();
}
