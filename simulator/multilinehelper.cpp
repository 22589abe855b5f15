#include "multilinehelper.h"

#include <QScrollBar>
#include <QWidget>
#include <algorithm>

void CMultiLineHelper::Create(int controlId) {
    m_scrollBar = new QScrollBar(Qt::Vertical, m_pParent);
    m_scrollBar->setObjectName(QString::number(controlId));
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setGeometry(m_pParent->width() - kScrollBarWidth, 0, kScrollBarWidth, m_pParent->height());
    QObject::connect(m_scrollBar, &QScrollBar::actionTriggered, m_scrollBar,
                     [this](int action) { OnVScroll(action, m_scrollBar->sliderPosition()); });
    m_scrollBar->show();
    m_firstLine = 0;
    m_created = true;
    UpdateScrollInfo();
}

void CMultiLineHelper::UpdateScrollInfo() {
    const int n = NofLines();
    m_nofVisibleLines = std::min(m_pParent->height() / *m_pLineHeight, n);
    if (m_firstLine + m_nofVisibleLines > n) m_firstLine = n - m_nofVisibleLines;
    if (m_scrollBar) {
        m_scrollBar->setRange(0, n - m_nofVisibleLines);
        m_scrollBar->setPageStep(std::max(1, m_nofVisibleLines - 1));
    }
    ApplyPosition();
}

void CMultiLineHelper::OnVScroll(int action, int position) {
    const int n = NofLines();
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
    if (m_firstLine + m_nofVisibleLines >= n) m_firstLine = n - m_nofVisibleLines;
    ApplyPosition();
}

void CMultiLineHelper::OnSize(int, int, int) {
    if (!m_created) return;
    if (m_scrollBar)
        m_scrollBar->setGeometry(m_pParent->width() - kScrollBarWidth, 0, kScrollBarWidth,
                                 m_pParent->height());
    UpdateScrollInfo();
}

void CMultiLineHelper::SetFirstLine(int firstLine) {
    m_firstLine = std::min(NofLines() - m_nofVisibleLines, firstLine);
    ApplyPosition();
}

void CMultiLineHelper::ApplyPosition() {
    // Inside an action of the scroll bar this also replaces the position the bar would have taken.
    if (m_scrollBar) m_scrollBar->setValue(m_firstLine);
    m_pParent->update();
}
