/*
 * Draws a margin beside a plain-text editor and keeps it in step with the text's scrolling, font
 * and line count. The margin is a child widget without data of its own: it hands painting back to
 * the editor and turns clicks into block numbers for the owner's callback. MarginWidth sets both
 * the space kept free beside the text and the widget's size, so a change of digits, font or
 * profiling goes through UpdateMarginWidth. KeepLineInView scrolls at once and leaves its request
 * standing, so that resizes before the next paint repeat it.
 */
#include "simulator/sourceeditor.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "simulator/profilecolumn.h"
#include "simulator/viewtext.h"
#include "simulator/viewtheme.h"

namespace {

// Room for the disc left of the numbers.
constexpr int kDiscWidth = 16;

class CMargin : public QWidget {
public:
    explicit CMargin(CSourceEditor* editor) : QWidget(editor), m_editor(editor) {}
    QSize sizeHint() const override { return QSize(m_editor->MarginWidth(), 0); }

protected:
    void paintEvent(QPaintEvent* event) override { m_editor->PaintMargin(event); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !m_editor->OnMarginClicked) return;
        // The margin and the viewport start at the same height, so the click's y serves as a
        // viewport y. A click below the text gives the last block.
        const QTextBlock block = m_editor->cursorForPosition(QPoint(0, int(event->position().y()))).block();
        if (block.isValid()) m_editor->OnMarginClicked(block.blockNumber());
    }

private:
    CSourceEditor* m_editor;
};

}  // namespace

CSourceEditor::CSourceEditor(QWidget* parent) : QPlainTextEdit(parent), m_margin(new CMargin(this)) {
    setFont(ViewFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CSourceEditor::UpdateMarginWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CSourceEditor::UpdateMargin);
    UpdateMarginWidth();
}

void CSourceEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    if (!ContextActions.isEmpty()) {
        menu->addSeparator();
        menu->addActions(ContextActions);
    }
    menu->exec(event->globalPos());
    // Adding an action to a menu does not pass on its ownership, so ContextActions outlive the
    // menu.
    delete menu;
}

void CSourceEditor::SetErrorLines(const QSet<int>& blocks) {
    m_errorLines = blocks;
    m_margin->update();
}

int CSourceEditor::MarginWidth() const {
    const int digits = QString::number(std::max(1, blockCount())).size();
    // At least three digits are reserved: 999 lines still fit, and the margin first widens at
    // 1000.
    return kDiscWidth + 4 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(3, digits) +
           (m_profiling ? CProfileColumn::Width(fontMetrics()) : 0);
}

void CSourceEditor::SetProfileTotals(bool profiling, int64_t totalCycles, int64_t hottestCycles) {
    const bool widthChanges = profiling != m_profiling;
    m_profiling = profiling;
    m_totalCycles = totalCycles;
    m_hottestCycles = hottestCycles;
    // New margins lay the editor out again, so they are set only when the column appears or goes;
    // new totals need just a repaint.
    if (widthChanges) UpdateMarginWidth();
    m_margin->update();
}

int CSourceEditor::BlockTop(int blockNumber) const {
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (!block.isValid() || !block.isVisible()) return -1;
    const int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    return top >= 0 && top < viewport()->height() ? top : -1;
}

void CSourceEditor::KeepLineInView(int blockNumber, int margin) {
    // Only the first call since the last paint records the scroll position; a later one would
    // record a position that keeping had already moved.
    if (m_keptBlock < 0) m_scrollBeforeKeeping = verticalScrollBar()->value();
    m_keptBlock = blockNumber;
    m_keptMargin = margin;
    ScrollToKeptLine();
}

// The vertical scroll bar of a QPlainTextEdit counts lines, not pixels. With 30 rows and a margin
// of 3, first line number 100 out of view gives 100 - max(3, 10) = 90.
void CSourceEditor::ScrollToKeptLine() {
    const QTextBlock block = document()->findBlockByNumber(m_keptBlock);
    if (!block.isValid()) return;
    // Lines do not wrap, so every line is as high as the block's one line.
    const QRectF line = blockBoundingGeometry(block).translated(contentOffset());
    const qreal lineHeight = std::max<qreal>(1, line.height());
    const int rows = std::max(1, int(viewport()->height() / lineHeight));
    // The margin may take at most half of the other rows: with 5 rows, (5 - 1) / 2 = 2, so a
    // margin of 3 becomes 2 and the line can still satisfy both sides.
    const int margin = std::clamp(m_keptMargin, 0, (rows - 1) / 2);
    if (line.top() >= margin * lineHeight && line.bottom() <= viewport()->height() - margin * lineHeight)
        return;
    // Placed a third of the way down, so that stepping on shows several lines before the next scroll.
    verticalScrollBar()->setValue(block.firstLineNumber() - std::max(margin, rows / 3));
}

void CSourceEditor::UpdateMarginWidth() {
    setViewportMargins(MarginWidth(), 0, 0, 0);
}

void CSourceEditor::UpdateMargin(const QRect& rect, int dy) {
    // A scroll moves the pixels already drawn; without one, just the changed strip is repainted.
    if (dy)
        m_margin->scroll(0, dy);
    else
        m_margin->update(0, rect.y(), m_margin->width(), rect.height());
}

void CSourceEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_margin->setGeometry(area.left(), area.top(), MarginWidth(), area.height());
    if (m_keptBlock >= 0) {
        // The earlier position is put back first, so that a scroll needed only at the old size
        // does not remain when the line fits without it.
        verticalScrollBar()->setValue(m_scrollBeforeKeeping);
        ScrollToKeptLine();
    }
}

void CSourceEditor::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    m_keptBlock = -1;
}

void CSourceEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateMarginWidth();
}

void CSourceEditor::PaintMargin(QPaintEvent* event) {
    QPainter painter(m_margin);
    painter.fillRect(event->rect(), CViewTheme::Colour(ColourRole::SourceMargin));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = fontMetrics().height();
    const int profileWidth = m_profiling ? CProfileColumn::Width(fontMetrics()) : 0;
    const CProfileColumn column(m_totalCycles, m_hottestCycles);
    // Starts at the first visible block and stops below the dirty rectangle, so the cost follows
    // the lines in view and not the length of the text.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int number = block.blockNumber();
        if (block.isVisible()) {
            if (m_errorLines.contains(number))
                painter.fillRect(0, top, 4, lineHeight, CViewTheme::Colour(ColourRole::SourceErrorMark));
            if (HasBreakpoint && HasBreakpoint(number)) {
                painter.setPen(CViewTheme::Colour(ColourRole::ViewText));
                painter.setBrush(CViewTheme::Colour(ColourRole::SourceBreakpoint));
                // A 20-pixel line gives min(20, 16) - 4 = 12, drawn 4 pixels below the line's top.
                const int d = std::min(lineHeight, kDiscWidth) - 4;
                painter.drawEllipse(5, top + (lineHeight - d) / 2, d, d);
                painter.setBrush(Qt::NoBrush);
            }
            int64_t executions = 0, cycles = 0;
            if (profileWidth > 0 && LineProfile && LineProfile(number, executions, cycles))
                column.Paint(painter, QRect(m_margin->width() - profileWidth, top, profileWidth, lineHeight),
                             executions, cycles);
            painter.setPen(CViewTheme::Colour(ColourRole::SourceLineNumber));
            painter.drawText(0, top, m_margin->width() - 2 - profileWidth, lineHeight, Qt::AlignRight,
                             QString::number(number + 1));
        }
        top += int(blockBoundingRect(block).height());
        block = block.next();
    }
}
