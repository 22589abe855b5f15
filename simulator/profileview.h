// The "Profile" window: where the document's program spends its cycles, by routine or by line, in a
// table sortable by any column (a click on its header). A double-click shows the row's first address
// in the document's disassembly windows and on its line in the Source window; Copy puts the table on
// the clipboard and Export CSV writes it to a file, both as comma-separated values in the order shown.
// It counts only while Debug > Profile is on, and says so otherwise. The table stands still during a
// run and follows steps, the run's end, going back, loads and Stats Reset.
#pragma once

#include <QWidget>
#include <string>

#include "simulator/brontiumview.h"
#include "simulator/machine/profile_report.h"

class CProfileTableModel;
class QComboBox;
class QLabel;
class QTableView;

class CProfileView : public QWidget, public CBrontiumView {
    Q_OBJECT
public:
    explicit CProfileView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;
    bool StandsStillDuringRun() const override { return true; }
    QSize sizeHint() const override { return {640, 320}; }

    void Refresh();
    void SetBy(clProfileBy by);
    // The table as shown, as comma-separated values.
    std::string CsvText() const;
    void CopyTable() const;
    // Asks for a file name and writes the table there.
    void ExportCsv();
    // Writes the table to path whole or not at all; false, after a message, when it could not.
    bool WriteCsvFile(const QString& path);
    // Shows the first address of the row in the disassembly and source windows.
    void GoToRow(int row);

    CProfileTableModel* Model() const { return m_model; }
    QTableView* Table() const { return m_table; }
    QLabel* Summary() const { return m_summary; }

private:
    CProfileTableModel* m_model;
    QTableView* m_table;
    QComboBox* m_by;
    QLabel* m_summary;
};
