// The "Breakpoints" window: every breakpoint, watchpoint and conditional breakpoint of a document's
// machine, one a row, with a check box that enables it; buttons add one of each kind, edit the selected
// row (a double-click does too) and remove it. Edits go to the machine at once, also during a run, and
// every view hears of them through a breakpoints-changed hint. Every entry shows its hits, and the one
// that stopped the last run stands out. The list stands still during a run and catches up (hit counts
// included) when it ends.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "simulator/brontiumview.h"
#include "simulator/machine/cl_stop_entry.h"
#include "simulator/stopdialog.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CBreakpointsView : public QWidget, public CBrontiumView {
    Q_OBJECT
public:
    explicit CBreakpointsView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;
    bool StandsStillDuringRun() const override { return true; }
    void OnLookChanged() override { Refresh(); }
    QSize sizeHint() const override { return {560, 240}; }

    // Fills the list from the machine.
    void Refresh();
    // The commands of the buttons, on the selected row where they need one.
    void OnAdd(StopKind kind);
    void OnEdit();
    void OnRemove();

    // The session's stop list as the rows show it.
    const std::vector<clStopEntry>& Entries() const { return m_entries; }
    QTreeWidget* List() const { return m_list; }
    // The row of the entry that stopped the last run, or -1.
    int StoppedRow() const { return m_stoppedRow; }

private:
    void OnItemChanged(QTreeWidgetItem* item, int column);
    // Index of the selected row, or -1.
    int CurrentIndex() const;

    QTreeWidget* m_list;
    QPushButton* m_editButton;
    QPushButton* m_removeButton;
    std::vector<clStopEntry> m_entries;
    int m_stoppedRow = -1;
};
