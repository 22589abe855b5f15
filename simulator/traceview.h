// The "Trace Log" window: the machine's trace store, newest entry on top, one line per entry, scrolled
// with CMultiLineHelper over the machine's trace count. A scrolled view keeps showing the same ages
// (the row under the top shows the k-th newest entry), so new entries push the text down. It stands
// still during a run and catches up on the hint that ends it. Hovering a bus access of a line ("Wr.2A@A005")
// shows its address and value in every format.
#pragma once

#include <QFont>
#include <QWidget>

#include "simulator/brontiumview.h"
#include "simulator/linescrollview.h"

class QPainter;

class CTraceView : public CLineScrollView, public CBrontiumView {
    Q_OBJECT
public:
    explicit CTraceView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;
    bool StandsStillDuringRun() const override { return true; }

    // Draws the visible entries, from age m_firstLine on.
    void Draw(QPainter& painter);
    // The text on visible row i: the entry of age m_firstLine + i.
    QString LineText(int i) const;
    // The tooltip of the bus access under a point of the widget; empty elsewhere.
    QString ToolTipAt(QPoint widgetPoint) const;

    int m_lineHeight = 15;

    void OnLookChanged() override;
    QString HelpTopic() const override;
    // One item per visible line, its text as the name.
    int AccessibleItemCount() const override;
    CAccessibleItem AccessibleItem(int index) const override;

    // Every trace view shows the program's names beside the addresses of each line ("loop+2",
    // "Wr count") while this is set (Window > Labels in Trace); on at first.
    static bool s_showLabels;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Fits the scroll range to the machine's trace count.
    void Recount();
    // Lets the horizontal scroll bar reach the end of the longest stored entry.
    void MeasureEntries();

    QFont m_font;
    // The trace count that the scroll range was last fitted to.
    int m_countedLines = -1;
};
