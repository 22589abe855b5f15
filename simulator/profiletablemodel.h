// The rows of the Profile window: a machine's flat profile (profile_report.h) by routine or by line,
// one row each, sortable by any column (numbers as numbers). Refresh keeps the sort order.
//   CProfileTableModel model;
//   model.Refresh(machine, clProfileBy::Routine);
//   model.sort(CProfileTableModel::kCycles, Qt::DescendingOrder);
#pragma once

#include <QAbstractTableModel>

#include "simulator/machine/profile_report.h"

class clSimulator;

class CProfileTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The columns by routine; by line the first four are the line, address, label and instruction.
    enum Column { kName, kFirst, kLast, kInstruction, kExecutions, kCycles, kShare, kCalls, kColumns };

    explicit CProfileTableModel(QObject* parent = nullptr);

    void Refresh(const clSimulator& sim, clProfileBy by);
    const clProfileReport& Report() const { return m_report; }
    const clProfileRow& Row(int row) const { return m_report.m_rows[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    // The value a column sorts by: a number, or the text.
    QVariant SortKey(const clProfileRow& row, int column) const;
    void SortRows();

    clProfileReport m_report;
    int m_sortColumn = kCycles;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
