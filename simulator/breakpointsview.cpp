#include "simulator/breakpointsview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "simulator/brontiumdoc.h"
#include "simulator/hextext.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/viewtheme.h"

namespace {

const char* const kKindNames[] = {"Breakpoint", "Watchpoint", "Condition"};

// The address with the program's name for it, when it has one: "0010 loop".
QString Where(const clSimulator& sim, uint16_t address) {
    const std::string name = sim.Symbols().Describe(address);
    return name.empty() ? Hex(address) : Hex(address) + QLatin1Char(' ') + QString::fromStdString(name);
}

// Every breakpoint address, set or disabled, in address order.
std::vector<uint16_t> BreakpointAddresses(const clSimulator& sim) {
    const std::vector<uint16_t>& disabled = sim.Stops().DisabledBreakpoints();
    std::vector<uint16_t> addresses;
    for (int a = 0; a < clSimulator::kMemorySize; ++a) {
        const bool listed =
            sim.Breakpoints()[a] != 0 || std::find(disabled.begin(), disabled.end(), a) != disabled.end();
        if (listed) addresses.push_back(static_cast<uint16_t>(a));
    }
    return addresses;
}

// Whether row shows the entry that stopped the last run. An entry edited since no longer counts: a
// watchpoint must still take the access, a condition still be the same text at the same address.
bool StoppedTheRun(const clSimulator& sim, StopKind kind, std::size_t index) {
    const clStopReason& reason = sim.StopReason();
    switch (kind) {
        case StopKind::Breakpoint:
            return reason.m_kind == clStopKind::Breakpoint && reason.m_address == index;
        case StopKind::Watchpoint:
            return reason.m_kind == clStopKind::Watchpoint && reason.m_entry == static_cast<int>(index) &&
                   sim.Stops().Watchpoints()[index].Touches(reason.m_access);
        case StopKind::Condition: {
            const clConditionalBreakpoint& c = sim.Stops().Conditions()[index];
            return reason.m_kind == clStopKind::Condition && reason.m_entry == static_cast<int>(index) &&
                   c.m_address == reason.m_address && c.m_condition.Text() == reason.m_condition;
        }
    }
    return false;
}

}  // namespace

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
    const int current = CurrentIndex();
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    m_rows.clear();
    m_stoppedRow = -1;
    auto add = [this, sim](const Row& row, bool enabled, const QString& where, const QString& when,
                           const QString& hits) {
        auto* item = new QTreeWidgetItem(
            m_list, {QLatin1String(kKindNames[static_cast<int>(row.m_kind)]), where, when, hits});
        item->setCheckState(0, enabled ? Qt::Checked : Qt::Unchecked);
        if (m_stoppedRow < 0 && StoppedTheRun(*sim, row.m_kind, row.m_index)) {
            m_stoppedRow = static_cast<int>(m_rows.size());
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int column = 0; column < m_list->columnCount(); ++column) {
                item->setFont(column, bold);
                item->setBackground(column, CViewTheme::Colour(ColourRole::StoppedRow));
                item->setToolTip(column, QStringLiteral("This entry stopped the last run"));
            }
        }
        m_rows.push_back(row);
    };
    for (uint16_t address : BreakpointAddresses(*sim))
        add({StopKind::Breakpoint, address}, sim->Breakpoints()[address] != 0, Where(*sim, address),
            QStringLiteral("reached"), QString::number(sim->Stops().BreakpointHits(address)));
    const std::vector<clWatchpoint>& watchpoints = sim->Stops().Watchpoints();
    for (std::size_t i = 0; i < watchpoints.size(); ++i) {
        const clWatchpoint& w = watchpoints[i];
        const QString range = w.m_first == w.m_last
                                  ? Where(*sim, w.m_first)
                                  : Where(*sim, w.m_first) + QStringLiteral(" - ") + Where(*sim, w.m_last);
        const auto kind = std::find_if(std::begin(kWatchKindNames), std::end(kWatchKindNames),
                                       [&w](const clWatchKindName& k) { return k.m_kind == w.m_kind; });
        add({StopKind::Watchpoint, i}, w.m_enabled, range, QLatin1String(kind->m_name),
            QString::number(w.m_hits));
    }
    const std::vector<clConditionalBreakpoint>& conditions = sim->Stops().Conditions();
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const clConditionalBreakpoint& c = conditions[i];
        QString hits = QString::number(c.m_hits);
        if (c.m_hitCount > 1) hits += QStringLiteral(" of ") + QString::number(c.m_hitCount);
        add({StopKind::Condition, i}, c.m_enabled, Where(*sim, c.m_address),
            QString::fromStdString(c.m_condition.Text()), hits);
    }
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
            doc.Edit(&clSimulator::EditStops,
                     [&dialog](clStops& stops) { stops.AddWatchpoint(dialog.Watchpoint()); });
            break;
        case StopKind::Condition:
            doc.Edit(&clSimulator::EditStops,
                     [&dialog](clStops& stops) { stops.AddCondition(dialog.Condition()); });
            break;
    }
}

void CBreakpointsView::OnEdit() {
    const clSimulator* sim = Machine();
    const int index = CurrentIndex();
    if (!sim || index < 0) return;
    const Row row = m_rows[static_cast<std::size_t>(index)];
    const clStops& stops = sim->Stops();
    CBrontiumDoc& doc = *GetDocument();
    CStopDialog dialog(row.m_kind, doc, this);
    switch (row.m_kind) {
        case StopKind::Breakpoint: {
            const auto address = static_cast<uint16_t>(row.m_index);
            dialog.SetBreakpoint(address);
            if (dialog.exec() != QDialog::Accepted) return;
            const bool enabled = sim->Breakpoints()[address] != 0;
            doc.Edit(&clSimulator::RemoveBreakpoint, address);
            doc.Edit(&clSimulator::EnableBreakpoint, dialog.Address(), enabled);
            break;
        }
        case StopKind::Watchpoint:
            dialog.SetWatchpoint(stops.Watchpoints()[row.m_index]);
            if (dialog.exec() != QDialog::Accepted) return;
            doc.Edit(&clSimulator::EditStops,
                     [&](clStops& edited) { edited.SetWatchpoint(row.m_index, dialog.Watchpoint()); });
            break;
        case StopKind::Condition:
            dialog.SetCondition(stops.Conditions()[row.m_index]);
            if (dialog.exec() != QDialog::Accepted) return;
            doc.Edit(&clSimulator::EditStops,
                     [&](clStops& edited) { edited.SetCondition(row.m_index, dialog.Condition()); });
            break;
    }
}

void CBreakpointsView::OnRemove() {
    const int index = CurrentIndex();
    if (!Machine() || index < 0) return;
    const Row row = m_rows[static_cast<std::size_t>(index)];
    CBrontiumDoc& doc = *GetDocument();
    switch (row.m_kind) {
        case StopKind::Breakpoint:
            doc.Edit(&clSimulator::RemoveBreakpoint, static_cast<uint16_t>(row.m_index));
            break;
        case StopKind::Watchpoint:
            doc.Edit(&clSimulator::EditStops,
                     [&row](clStops& stops) { stops.RemoveWatchpoint(row.m_index); });
            break;
        case StopKind::Condition:
            doc.Edit(&clSimulator::EditStops, [&row](clStops& stops) { stops.RemoveCondition(row.m_index); });
            break;
    }
}

void CBreakpointsView::OnItemChanged(QTreeWidgetItem* item, int column) {
    const int index = m_list->indexOfTopLevelItem(item);
    if (column != 0 || index < 0 || !Machine()) return;
    SetEnabled(m_rows[static_cast<std::size_t>(index)], item->checkState(0) == Qt::Checked);
}

void CBreakpointsView::SetEnabled(const Row& row, bool enabled) {
    CBrontiumDoc& doc = *GetDocument();
    switch (row.m_kind) {
        case StopKind::Breakpoint:
            doc.Edit(&clSimulator::EnableBreakpoint, static_cast<uint16_t>(row.m_index), enabled);
            break;
        case StopKind::Watchpoint:
            doc.Edit(&clSimulator::EditStops, [&row, enabled](clStops& stops) {
                clWatchpoint watchpoint = stops.Watchpoints()[row.m_index];
                watchpoint.m_enabled = enabled;
                stops.SetWatchpoint(row.m_index, watchpoint);
            });
            break;
        case StopKind::Condition:
            doc.Edit(&clSimulator::EditStops, [&row, enabled](clStops& stops) {
                clConditionalBreakpoint breakpoint = stops.Conditions()[row.m_index];
                breakpoint.m_enabled = enabled;
                stops.SetCondition(row.m_index, breakpoint);
            });
            break;
    }
}
