/*
 * Serves a profile report to a table view as rows and columns, with the routine and line layouts
 * sharing one set of column numbers. Refresh builds a new report and SortRows reorders its rows in
 * place, so a row number in the view is also the index into the report. The report's own mode
 * decides headers, cell text and sort keys together, so these cannot disagree.
 */
#include "simulator/profiletablemodel.h"

#include <algorithm>

#include "simulator/hextext.h"
#include "simulator/machine/cl_simulator.h"

namespace {

const char* const kRoutineHeaders[] = {"Routine",    "First",  "Last",  "",
                                       "Executions", "Cycles", "Share", "Calls"};
const char* const kLineHeaders[] = {"Line",       "Address", "Label", "Instruction",
                                    "Executions", "Cycles",  "Share", "Calls"};

bool ByLine(const clProfileReport& report) {
    return report.m_by == clProfileBy::Line;
}

}  // namespace

CProfileTableModel::CProfileTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The sort runs inside the reset, so views never see the new rows unsorted.
void CProfileTableModel::Refresh(const clSimulator& sim, clProfileBy by) {
    beginResetModel();
    m_report = BuildProfile(sim, by);
    SortRows();
    endResetModel();
}

int CProfileTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_report.m_rows.size());
}

int CProfileTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

// Keeps numbers as numbers, so that 9 sorts before 10, which the displayed strings would not do.
QVariant CProfileTableModel::SortKey(const clProfileRow& row, int column) const {
    switch (column) {
        case kName:
            // Rows without a source line sort by address after source lines below 65536: address
            // 0x0200 gets the key 0x10000 + 0x200 = 66048.
            if (ByLine(m_report)) return row.m_sourceLine > 0 ? row.m_sourceLine : 0x10000 + row.m_first;
            return QString::fromStdString(row.m_name);
        case kFirst:
            return row.m_first;
        case kLast:
            return ByLine(m_report) ? QVariant(QString::fromStdString(row.m_name)) : QVariant(row.m_last);
        case kInstruction:
            return QString::fromStdString(row.m_text);
        case kExecutions:
            return static_cast<qlonglong>(row.m_executions);
        case kCycles:
        // The share is a row's cycles over a common total, so the exact cycle count gives the same
        // order without rounding.
        case kShare:
            return static_cast<qlonglong>(row.m_cycles);
        case kCalls:
            return static_cast<qlonglong>(row.m_calls);
    }
    return {};
}

QVariant CProfileTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const clProfileRow& row = Row(index.row());
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        // In the line layout the first column holds line numbers, so it is right-aligned like the
        // counts.
        const bool number = column >= kExecutions || (ByLine(m_report) && column == kName);
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role == Qt::UserRole) return SortKey(row, column);
    if (role != Qt::DisplayRole) return {};
    switch (column) {
        case kName:
            if (!ByLine(m_report)) return QString::fromStdString(row.m_name);
            return row.m_sourceLine > 0 ? QString::number(row.m_sourceLine) : QString();
        case kFirst:
            return Hex(row.m_first);
        case kLast:
            return ByLine(m_report) ? QString::fromStdString(row.m_name) : Hex(row.m_last);
        case kInstruction:
            return QString::fromStdString(row.m_text);
        case kExecutions:
            return QString::number(row.m_executions);
        case kCycles:
            return QString::number(row.m_cycles);
        case kShare:
            return QStringLiteral("%1 %").arg(m_report.SharePercent(row), 0, 'f', 2);
        case kCalls:
            return QString::number(row.m_calls);
    }
    return {};
}

QVariant CProfileTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The range check keeps the section within the eight header strings.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1((ByLine(m_report) ? kLineHeaders : kRoutineHeaders)[section]);
}

void CProfileTableModel::sort(int column, Qt::SortOrder order) {
    // An invalid column, such as the -1 Qt uses for no sorting, leaves the present order and the
    // remembered column alone.
    if (column < 0 || column >= kColumns) return;
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged();
    SortRows();
    emit layoutChanged();
}

void CProfileTableModel::SortRows() {
    std::vector<clProfileRow>& rows = m_report.m_rows;
    // Hottest first among equals, whatever the column.
    SortByCycles(rows);
    // Being stable, this keeps the cycle order from the step before for rows with equal keys. Two
    // routines called 3 times each, with 500 and 900 cycles, list the 900 first in either
    // direction. Both directions compare strictly, since reversing the result would make equal
    // rows count as less than each other.
    std::stable_sort(rows.begin(), rows.end(), [this](const clProfileRow& a, const clProfileRow& b) {
        const QVariant x = SortKey(a, m_sortColumn);
        const QVariant y = SortKey(b, m_sortColumn);
        const QPartialOrdering order = QVariant::compare(x, y);
        return m_sortOrder == Qt::AscendingOrder ? order == QPartialOrdering::Less
                                                 : order == QPartialOrdering::Greater;
    });
}
