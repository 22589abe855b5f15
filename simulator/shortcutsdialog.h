// Help > Keyboard Shortcuts: every command that has a key, with its key, as the command table gives them,
// and the keys of the views.
//   CShortcutsDialog dialog(commands.KeyList(), mainFrame);
//   dialog.exec();
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QTableWidget;

class CShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    // keys: the commands' texts (without their '&') and keys, in the command table's order.
    explicit CShortcutsDialog(const QList<QPair<QString, QString>>& keys, QWidget* parent = nullptr);

    QTableWidget* Table() const { return m_table; }

private:
    QTableWidget* m_table;
};
