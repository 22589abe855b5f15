/*
 * Builds a read-only two-column table of commands and keys with a Close button under it. The
 * constructor does all the work: it adds the caller's pairs first, then the fixed rows of
 * kViewKeys, through one shared lambda.
 */
#include "simulator/shortcutsdialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The keys that the views handle themselves, beside the commands' keys.
struct ViewKey {
    const char* what;
    const char* key;
};
constexpr ViewKey kViewKeys[] = {
    {"Scroll a view", "Arrows, Page Up, Page Down, Home, End"},
    {"Next or previous place in the Registers or Peripherals window", "Tab, Shift+Tab"},
    {"Toggle a flag, a box, a selector or a switch", "Space"},
    {"Edit the focused register", "Enter"},
    {"Point the focused joystick", "Arrows"},
    {"Toggle the switch of that label", "4-9, A-F"},
};

}  // namespace

CShortcutsDialog::CShortcutsDialog(const QList<QPair<QString, QString>>& keys, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(0, 2, this)) {
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Command"), QStringLiteral("Key")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The row is inserted before its items are set, since a QTableWidget has no cell to put them
    // in until the row exists. The table then owns both items.
    const auto addRow = [this](const QString& what, const QString& key) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, 0, new QTableWidgetItem(what));
        m_table->setItem(row, 1, new QTableWidgetItem(key));
    };
    for (const auto& [text, key] : keys) addRow(text, key);
    for (const ViewKey& viewKey : kViewKeys) addRow(QLatin1String(viewKey.what), QLatin1String(viewKey.key));
    // Measured only once the rows are in, so that the widest text counts; the last column then
    // takes the width left over.
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(560, 520);
}
