#include "simulator/registervalue.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "simulator/dialogunits.h"
#include "tools/assembler/hex_number.h"

// The label left of the edit box, OK and Cancel side by side below, placed by a layout that follows the
// label's text, so a longer label such as "Address" is never clipped; the dialog is never smaller than
// 186 x 95 dialog units.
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
    // A character outside Latin-1 becomes '?', which ends the number as any other non-digit does.
    const QByteArray latin = text.trimmed().toLatin1();
    return ReadHexNumber(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())), value);
}
