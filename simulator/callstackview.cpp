/*
 * Lists the session's call stack, one row per frame, and a double-click brings the row's call site
 * into sight in the code views. Hints that can change the stack lead to Refresh, which fetches all
 * frames anew but rebuilds the rows only when needed. Row i must stand for m_frames[i], because
 * GoToCallSite uses the row as an index.
 */
#include "simulator/callstackview.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "simulator/brontiumdoc.h"
#include "simulator/hextext.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/valueformat.h"

CCallStackView::CCallStackView(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Call Stack"));
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("Called from"), QStringLiteral("Returns to"),
                             QStringLiteral("Stack"), QStringLiteral("Subroutine")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { GoToCallSite(m_list->indexOfTopLevelItem(item)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

void CCallStackView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Call Stack"));
    Refresh();
}

void CCallStackView::OnUpdate(const clChangeHint* hint) {
    // Hints skipped while standing still lose nothing: Refresh reads the whole stack, and the
    // run-end hint arrives once the view no longer stands still.
    if (!hint || !Machine() || StandingStill()) return;
    // A load brings new names for the same addresses.
    if (hint->m_reset) m_frames.clear();
    if (hint->m_pcChanged || hint->m_runEnded || hint->m_wentBack || hint->m_reset) Refresh();
}

void CCallStackView::Refresh() {
    const clSimulator* sim = Machine();
    if (!sim) return;
    // The row count matters after a reset: with 3 old rows, m_frames cleared and the new stack
    // empty, the frames compare equal, but 3 differs from 0 and the stale rows go.
    const std::vector<clCallFrame> frames = GetDocument()->Session().CallStack();
    // Unchanged frames keep their rows, and the row the user selected.
    if (frames == m_frames && m_list->topLevelItemCount() == static_cast<int>(frames.size())) return;
    m_frames = frames;
    m_list->clear();
    for (const clCallFrame& frame : m_frames)
        new QTreeWidgetItem(m_list, {AddressHeading(*sim, frame.m_site), AddressHeading(*sim, frame.m_return),
                                     Hex(frame.m_stack), AddressHeading(*sim, frame.m_target)});
}

// The row is -1 when the list does not find the item at its top level.
void CCallStackView::GoToCallSite(int row) {
    if (!Machine() || row < 0 || row >= static_cast<int>(m_frames.size())) return;
    GetDocument()->ShowCodeAt(m_frames[static_cast<std::size_t>(row)].m_site);
}
