// The text editor of the source window: a plain-text editor with a margin on its left that shows the
// line numbers, a red disc on every line with a breakpoint and a red bar on every line with an error.
// While profiling, the margin also shows each line's count column. A click in the margin asks the owner to
// toggle the line's breakpoint (OnMarginClicked); the owner says which lines carry one (HasBreakpoint) and
// which have errors (SetErrorLines). The context menu is the editor's own, with the owner's commands below it
// (ContextActions).
#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QSet>
#include <cstdint>
#include <functional>

class QAction;

class CSourceEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CSourceEditor(QWidget* parent = nullptr);

    // Called with a block (0-based line) when the margin is clicked beside it.
    std::function<void(int block)> OnMarginClicked;
    // Whether the block carries a breakpoint.
    std::function<bool(int block)> HasBreakpoint;
    // Shown below the editing commands of the context menu.
    QList<QAction*> ContextActions;
    // Blocks marked as having errors.
    void SetErrorLines(const QSet<int>& blocks);
    // While profiling: the block's executions and cycles (false for a block without code), and the totals
    // its heat and share are of. The margin then holds the count column (profilecolumn.h).
    std::function<bool(int block, int64_t& executions, int64_t& cycles)> LineProfile;
    void SetProfileTotals(bool profiling, int64_t totalCycles, int64_t hottestCycles);
    // The margin's width in pixels.
    int MarginWidth() const;
    // The margin widget, for tests that click it.
    QWidget* Margin() const { return m_margin; }
    // The top of block's line in the margin's coordinates, or -1 when it is not shown.
    int BlockTop(int block) const;
    // Scrolls, without moving the cursor, so that block is wholly visible with margin lines above and
    // below it (fewer when the window is too small); the text stays when it already is.
    void KeepLineInView(int block, int margin);

    void PaintMargin(QPaintEvent* event);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A new font (View > Zoom) widens or narrows the margin's numbers.
    void changeEvent(QEvent* event) override;

private:
    // Scrolls when the kept line is not wholly in view with its margin.
    void ScrollToKeptLine();
    void UpdateMarginWidth();
    void UpdateMargin(const QRect& rect, int dy);

    QWidget* m_margin;
    QSet<int> m_errorLines;
    bool m_profiling = false;
    int64_t m_totalCycles = 0;
    int64_t m_hottestCycles = 0;
    // The line KeepLineInView last kept, and the scroll position before it, until the text is painted:
    // a window laid out after the call (a new one gets its size only then) keeps the line in view at
    // its final size, from where the text was.
    int m_keptBlock = -1;
    int m_keptMargin = 0;
    int m_scrollBeforeKeeping = 0;
};
