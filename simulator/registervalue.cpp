#include "registervalue.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogunits.h"

namespace {

int HexDigit(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    return -1;
}

}  // namespace

// Laid out as the original dialog (the label left of the edit box, OK and Cancel side by side below)
// by a layout that follows the label's text, so a longer label such as "Address" is never clipped; the
// dialog is never smaller than the original's 186 x 95 units.
CRegisterValue::CRegisterValue(QWidget* parent) : QDialog(parent) {
    auto x = [this](int units) { return DialogUnitsX(*this, units); };
    auto y = [this](int units) { return DialogUnitsY(*this, units); };
    m_labelText = new QLabel(this);
    m_labelText->setMinimumWidth(x(31));
    m_edit = new QLineEdit(this);
    m_edit->setMinimumSize(x(40), y(14));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setMinimumSize(x(50), y(16));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setMinimumSize(x(50), y(16));
    connect(ok, &QPushButton::clicked, this, &CRegisterValue::accept);
    connect(cancel, &QPushButton::clicked, this, &CRegisterValue::reject);

    auto* value = new QHBoxLayout;
    value->addStretch();
    value->addWidget(m_labelText);
    value->addSpacing(x(5));
    value->addWidget(m_edit);
    value->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addSpacing(x(15));
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(x(7), y(19), x(7), y(15));
    layout->setSpacing(0);
    layout->addStrut(x(186));
    layout->addLayout(value);
    layout->addSpacing(y(31));
    layout->addLayout(buttons);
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
