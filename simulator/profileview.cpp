/*
 * Shows the machine's profile in a sortable table, with copying, CSV export and a jump to the
 * code. The combo box alone holds the choice between routines and lines; Refresh reads it, has the
 * model rebuild its report and then adjusts the table and the summary. Copy and export take their
 * text from the model's report, so they give the counts of the last refresh and not newer ones.
 */
#include "simulator/profileview.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "simulator/brontiumdoc.h"
#include "simulator/localpath.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/profiletablemodel.h"
#include "tools/fileio/safe_file_write.h"

CProfileView::CProfileView(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Profile"));
    m_model = new CProfileTableModel(this);
    m_by = new QComboBox(this);
    m_by->addItems({QStringLiteral("By routine"), QStringLiteral("By line")});
    m_summary = new QLabel(this);
    auto* copy = new QPushButton(QStringLiteral("Copy"), this);
    auto* exportCsv = new QPushButton(QStringLiteral("Export CSV..."), this);
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->setSortingEnabled(true);
    // Comes after sorting is enabled, because enabling it sorts at once by the header's current
    // column; this call then sets the cycles order in both header and model.
    m_table->sortByColumn(CProfileTableModel::kCycles, Qt::DescendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);

    // Connected after the entries are added, because filling an empty combo box selects index 0
    // and would signal a change during construction.
    connect(m_by, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetBy(index == 1 ? clProfileBy::Line : clProfileBy::Routine); });
    connect(copy, &QPushButton::clicked, this, &CProfileView::CopyTable);
    connect(exportCsv, &QPushButton::clicked, this, &CProfileView::ExportCsv);
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { GoToRow(index.row()); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_by);
    bar->addWidget(m_summary, 1);
    bar->addWidget(copy);
    bar->addWidget(exportCsv);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->addLayout(bar);
    layout->addWidget(m_table);
}

void CProfileView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Profile"));
    Refresh();
}

// Rebuilds only for hints that can alter the counts or the position, and not while StandingStill()
// holds.
void CProfileView::OnUpdate(const clChangeHint* hint) {
    if (!hint || !Machine() || StandingStill()) return;
    if (hint->m_pcChanged || hint->m_runEnded || hint->m_wentBack || hint->m_reset || hint->m_profileChanged)
        Refresh();
}

void CProfileView::Refresh() {
    const clSimulator* sim = Machine();
    if (!sim) return;
    const clProfileBy by = m_by->currentIndex() == 1 ? clProfileBy::Line : clProfileBy::Routine;
    m_model->Refresh(*sim, by);
    // A routine has no instruction of its own.
    m_table->setColumnHidden(CProfileTableModel::kInstruction, by == clProfileBy::Routine);
    // The total comes from the report just rebuilt, so the model must be refreshed first.
    m_summary->setText(sim->Profiling()
                           ? QStringLiteral("%1 cycles counted").arg(m_model->Report().m_totalCycles)
                           : QStringLiteral("Profiling is off: Debug > Profile counts the cycles"));
}

// Setting Line while the box shows routines changes the index to 1, whose signal calls SetBy
// again; the index now matches and Refresh runs once. When the index already matches, no signal
// would come, so Refresh is called directly.
void CProfileView::SetBy(clProfileBy by) {
    const int index = by == clProfileBy::Line ? 1 : 0;
    if (m_by->currentIndex() != index) {
        // The combo box's signal comes back here.
        m_by->setCurrentIndex(index);
        return;
    }
    Refresh();
}

// The report's rows are already in the table's current sort order when they are handed over.
std::string CProfileView::CsvText() const {
    return ProfileCsv(m_model->Report());
}

void CProfileView::CopyTable() const {
    QGuiApplication::clipboard()->setText(QString::fromStdString(CsvText()));
}

void CProfileView::ExportCsv() {
    const QString path = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("profile.csv"),
                                                      QStringLiteral("CSV files (*.csv);;All files (*)"));
    // The path is empty when the dialog is cancelled.
    if (!path.isEmpty()) WriteCsvFile(path);
}

// Returns false on failure and reports the reason through the document; without a document the
// return value is the only sign.
bool CProfileView::WriteCsvFile(const QString& path) {
    std::string error;
    if (WriteFileSafely(LocalPath(path), CsvText(), error)) return true;
    if (CBrontiumDoc* doc = GetDocument()) {
        // Both texts are passed in one arg call, so a percent sign followed by a digit in the path
        // is not taken for a placeholder.
        doc->ShowMessage(QStringLiteral("Could not save the profile to %1: %2")
                             .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error))
                             .toUtf8()
                             .constData());
    }
    return false;
}

void CProfileView::GoToRow(int row) {
    // The model sorts its own rows, so the clicked row number needs no mapping. A routine leads to
    // its first address, a line to its own.
    if (!GetDocument() || row < 0 || row >= m_model->rowCount()) return;
    GetDocument()->ShowCodeAt(m_model->Row(row).m_first);
}
