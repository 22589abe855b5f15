/*
 * Shows the stop list of a document's debug session as table rows and turns button clicks,
 * double-clicks and check marks into edits of that session. Refresh copies the list into m_entries
 * and adds one row per entry in the same order, so a row number is also an index into m_entries;
 * editing, removing and enabling depend on that match. Edits change the session, not the rows: the
 * resulting hint comes back through OnUpdate, which queues a Refresh that rebuilds the table.
 */
#include "simulator/breakpointsview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "simulator/brontiumdoc.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/viewtheme.h"

CBreakpointsView::CBreakpointsView(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Breakpoints"));
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Address"), QStringLiteral("Stops when"),
                             QStringLiteral("Hits")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    // Qt emits itemChanged for changes made by code as well as by the user, so code that fills the
    // list has to block its signals first, as Refresh does.
    connect(m_list, &QTreeWidget::itemChanged, this, &CBreakpointsView::OnItemChanged);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("Add &Breakpoint..."), [this] { OnAdd(StopKind::Breakpoint); });
    button(QStringLiteral("Add W&atchpoint..."), [this] { OnAdd(StopKind::Watchpoint); });
    button(QStringLiteral("Add &Condition..."), [this] { OnAdd(StopKind::Condition); });
    buttons->addStretch();
    m_editButton = button(QStringLiteral("&Edit..."), [this] { OnEdit(); });
    m_removeButton = button(QStringLiteral("&Remove"), [this] { OnRemove(); });
    auto updateButtons = [this] {
        const bool selected = m_list->currentItem() != nullptr;
        m_editButton->setEnabled(selected);
        m_removeButton->setEnabled(selected);
    };
    connect(m_list, &QTreeWidget::currentItemChanged, this, updateButtons);
    // The list starts empty and no currentItemChanged has come yet, so this call is what disables
    // Edit and Remove at first.
    updateButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

void CBreakpointsView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Breakpoints"));
    Refresh();
}

void CBreakpointsView::OnUpdate(const clChangeHint* hint) {
    // Hints dropped during a run need no catching up one by one: the hint with m_runEnded rebuilds
    // the whole list.
    if (!hint || !Machine() || StandingStill()) return;
    // Deferred: the hint may come from this list's own signal, which must not see its items go.
    // A step or a step back changes which entry last stopped the machine.
    if (hint->m_breakpointsChanged || hint->m_runEnded || hint->m_reset || hint->m_pcChanged ||
        hint->m_wentBack)
        QMetaObject::invokeMethod(this, &CBreakpointsView::Refresh, Qt::QueuedConnection);
}

int CBreakpointsView::CurrentIndex() const {
    return m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
}

void CBreakpointsView::Refresh() {
    const clSimulator* sim = Machine();
    if (!sim) return;
    // Read before clear(), which deletes the items.
    const int current = CurrentIndex();
    // Without the block, setCheckState below would reach OnItemChanged and send the entry's state
    // back to the session like a click. Only the tree widget's own signals stop; its model still
    // updates the display.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    m_entries = GetDocument()->Session().StopList();
    m_stoppedRow = -1;
    for (const clStopEntry& entry : m_entries) {
        auto* item = new QTreeWidgetItem(
            m_list,
            {QLatin1String(StopKindText(entry.m_kind)), QString::fromStdString(StopWhereText(entry, *sim)),
             QString::fromStdString(StopWhenText(entry)), QString::fromStdString(StopHitsText(entry))});
        item->setCheckState(0, entry.m_enabled ? Qt::Checked : Qt::Unchecked);
        if (!entry.m_stoppedLastRun) continue;
        // If several entries carry the mark, each is highlighted and m_stoppedRow ends as the last
        // of them.
        m_stoppedRow = m_list->indexOfTopLevelItem(item);
        QFont bold = item->font(0);
        bold.setBold(true);
        for (int column = 0; column < m_list->columnCount(); ++column) {
            item->setFont(column, bold);
            item->setBackground(column, CViewTheme::Colour(ColourRole::StoppedRow));
            item->setToolTip(column, QStringLiteral("This entry stopped the last run"));
        }
    }
    // The selection is kept by row number, not by entry: after row 1 of 4 is removed, the former
    // row 2 becomes current; after row 3 is removed, only rows 0 to 2 remain and none is chosen
    // here.
    if (current >= 0 && current < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(current));
}

void CBreakpointsView::OnAdd(StopKind kind) {
    if (!Machine()) return;
    CBrontiumDoc& doc = *GetDocument();
    CStopDialog dialog(kind, doc, this);
    if (dialog.exec() != QDialog::Accepted) return;
    switch (kind) {
        case StopKind::Breakpoint:
            doc.Edit(&clSimulator::EnableBreakpoint, dialog.Address(), true);
            break;
        case StopKind::Watchpoint:
            doc.Tell(doc.Session().AddWatchpoint(dialog.Watchpoint()));
            break;
        case StopKind::Condition:
            doc.Tell(doc.Session().AddCondition(dialog.Condition()));
            break;
    }
}

void CBreakpointsView::OnEdit() {
    const clSimulator* sim = Machine();
    const int index = CurrentIndex();
    if (!sim || index < 0) return;
    // A copy, not a reference: the dialog runs its own event loop, in which a queued Refresh can
    // replace m_entries before the entry is used again.
    const clStopEntry entry = m_entries[static_cast<std::size_t>(index)];
    CBrontiumDoc& doc = *GetDocument();
    clDebugSession& session = doc.Session();
    CStopDialog dialog(entry.m_kind, doc, this);
    switch (entry.m_kind) {
        case StopKind::Breakpoint:
            dialog.SetBreakpoint(entry.m_first);
            if (dialog.exec() != QDialog::Accepted) return;
            doc.Tell(session.ReplaceBreakpoint(entry, dialog.Address()));
            break;
        case StopKind::Watchpoint:
            // m_index counts within the watchpoints alone, whereas index is the row among stops of
            // all kinds; the two must not be exchanged.
            dialog.SetWatchpoint(sim->Stops().Watchpoints()[entry.m_index]);
            if (dialog.exec() != QDialog::Accepted) return;
            doc.Tell(session.ReplaceWatchpoint(entry, dialog.Watchpoint()));
            break;
        case StopKind::Condition:
            dialog.SetCondition(sim->Stops().Conditions()[entry.m_index]);
            if (dialog.exec() != QDialog::Accepted) return;
            doc.Tell(session.ReplaceCondition(entry, dialog.Condition()));
            break;
    }
}

void CBreakpointsView::OnRemove() {
    const int index = CurrentIndex();
    if (!Machine() || index < 0) return;
    CBrontiumDoc& doc = *GetDocument();
    doc.Tell(doc.Session().RemoveStop(m_entries[static_cast<std::size_t>(index)]));
}

void CBreakpointsView::OnItemChanged(QTreeWidgetItem* item, int column) {
    const int index = m_list->indexOfTopLevelItem(item);
    // The check box sits in column 0, so changes in other columns are no edit. An item that is not
    // a top-level row gives index -1 and is ignored.
    if (column != 0 || index < 0 || !Machine()) return;
    CBrontiumDoc& doc = *GetDocument();
    doc.Tell(doc.Session().SetStopEnabled(m_entries[static_cast<std::size_t>(index)],
                                          item->checkState(0) == Qt::Checked));
}
