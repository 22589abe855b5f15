// The one-value dialog: a label, an edit box with the value text, OK and Cancel. The caller fills
// m_label, m_value and m_title, runs exec(), and on QDialog::Accepted reads m_value (ReadHex parses it
// the way a "%x" scan would). Used for registers, memory bytes and the Goto prompt.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QLineEdit;

class CRegisterValue : public QDialog {
    Q_OBJECT
public:
    explicit CRegisterValue(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    // Reads text as a hexadecimal number: leading white space, an optional sign and 0x prefix, then
    // digits up to the first other character; the low 32 bits are kept. False when no digit starts it.
    static bool ReadHex(const QString& text, uint32_t& value);

    QString m_label;
    QString m_value;
    QString m_title;

    // The edit box, for tests that type into the open dialog.
    QLineEdit* Edit() const { return m_edit; }

private:
    QLabel* m_labelText;
    QLineEdit* m_edit;
};
