#include "registervalue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Dialog units of the original layout to pixels (an 8-point dialog font: 6 x 13 pixel base units).
QRect FromDialogUnits(int x, int y, int w, int h) {
    return QRect(x * 6 / 4, y * 13 / 8, w * 6 / 4, h * 13 / 8);
}

int HexDigit(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    return -1;
}

}  // namespace

CRegisterValue::CRegisterValue(QWidget* parent) : QDialog(parent) {
    setFixedSize(FromDialogUnits(0, 0, 186, 95).size());
    m_labelText = new QLabel(this);
    m_labelText->setGeometry(FromDialogUnits(35, 22, 31, 8));
    m_edit = new QLineEdit(this);
    m_edit->setGeometry(FromDialogUnits(71, 19, 40, 14));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(FromDialogUnits(38, 64, 50, 16));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(FromDialogUnits(103, 64, 50, 16));
    connect(ok, &QPushButton::clicked, this, &CRegisterValue::accept);
    connect(cancel, &QPushButton::clicked, this, &CRegisterValue::reject);
}

int CRegisterValue::exec() {
    m_labelText->setText(m_label);
    m_edit->setText(m_value);
    m_edit->selectAll();
    m_edit->setFocus();
    setWindowTitle(m_title);
    return QDialog::exec();
}

void CRegisterValue::accept() {
    m_value = m_edit->text();
    QDialog::accept();
}

bool CRegisterValue::ReadHex(const QString& text, uint32_t& value) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // "0x" counts as a prefix only when a digit follows; otherwise the 0 is the number.
    if (i + 2 < n && text[i] == QLatin1Char('0') &&
        (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X')) && HexDigit(text[i + 2]) >= 0)
        i += 2;
    if (i >= n || HexDigit(text[i]) < 0) return false;
    uint32_t number = 0;
    for (; i < n && HexDigit(text[i]) >= 0; ++i)
        number = number * 16 + static_cast<uint32_t>(HexDigit(text[i]));
    value = negative ? 0u - number : number;
    return true;
}
