// The "Disassembly" window: the program listing, a red disc on every line with a breakpoint and a green
// arrow on the program counter's line; while profiling, each line starts with its count column
// (profilecolumn.h). It follows PC after each step, reset and run end (never during a
// run), toggles a line's breakpoint on double-click, scrolls to a typed address ("Goto..." in its context
// menu) and prints one page with the same drawing routine (Print, Print Preview).
#pragma once

#include <QFont>
#include <QWidget>

#include "simulator/brontiumview.h"
#include "simulator/linescrollview.h"

class QPainter;
class QPrinter;

class CDisassemblyView : public CLineScrollView, public CBrontiumView {
    Q_OBJECT
public:
    explicit CDisassemblyView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;
    bool StandsStillDuringRun() const override { return true; }

    // Brings the listing line that holds address to the top (as far as the last page allows).
    void ScrollToAddress(int address);
    void ShowCodeAt(uint16_t address) override { ScrollToAddress(address); }
    // The "Goto..." command.
    void OnGoto();
    // Printing: with the print dialog, straight to the given printer, and the print preview.
    bool CanPrint() const override { return true; }
    void Print() override;
    void PrintTo(QPrinter& printer);
    void OnFilePrintPreview();

    // Draws the visible lines; used for the screen and for the printed page.
    void Draw(QPainter& painter);

    int m_lineHeight = 15;

    void OnLookChanged() override;
    QString HelpTopic() const override;
    // One item per visible line; the program counter's line is the focused one.
    int AccessibleItemCount() const override;
    CAccessibleItem AccessibleItem(int index) const override;
    int AccessibleFocusItem() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Lets the horizontal scroll bar reach the end of the listing's longest line.
    void MeasureListing();
    // The count column's width while profiling, else 0.
    int ProfileWidth() const;

    QFont m_font;
};
