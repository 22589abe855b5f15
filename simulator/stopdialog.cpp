/*
 * Builds a form whose rows depend on the kind of stop, fills it from an existing entry and checks
 * it when OK is pressed. The kind is fixed at construction and the fields of the other kinds stay
 * null, so a setter may only be called on a dialog of its own kind. On OK the fields are read from
 * the top down, and the first bad one puts its reason in the error label and leaves the dialog
 * open. The results are written into the stored entry, so whatever the form does not show survives
 * an edit.
 */
#include "simulator/stopdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "simulator/brontiumdoc.h"
#include "simulator/hextext.h"

namespace {

// Indexed by the value of the StopKind, so the order here has to follow its enumerators.
const char* const kTitles[] = {"Breakpoint", "Watchpoint", "Conditional Breakpoint"};

// A row of the form whose label is never clipped. A label is drawn without the kerning that its size
// hint counts, so a text such as "To" would lose the edge of its last letter: the label is given the
// width of its letters one by one.
void AddRow(QFormLayout& form, const QString& text, QWidget* field) {
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    const QFontMetrics metrics(label->font());
    // The ampersand only marks the shortcut key and is not drawn: "&From" is measured as the four
    // letters of "From", plus one space as a margin.
    const QString letters = QString(text).remove(QLatin1Char('&'));
    int width = 0;
    for (const QChar c : letters) width += metrics.horizontalAdvance(c);
    label->setMinimumWidth(width + metrics.horizontalAdvance(QLatin1Char(' ')));
    form.addRow(label, field);
}

}  // namespace

CStopDialog::CStopDialog(StopKind kind, const CBrontiumDoc& doc, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_doc(doc) {
    setWindowTitle(QLatin1String(kTitles[static_cast<int>(kind)]));
    auto* form = new QFormLayout;
    m_addressEdit = new QLineEdit(this);
    AddRow(*form, QLatin1String(kind == StopKind::Watchpoint ? "&From" : "&Address"), m_addressEdit);
    if (kind == StopKind::Watchpoint) {
        m_endEdit = new QLineEdit(this);
        m_endEdit->setPlaceholderText(QStringLiteral("the same byte"));
        AddRow(*form, QStringLiteral("&To"), m_endEdit);
        m_accessBox = new QComboBox(this);
        // The items follow the order of kWatchKindNames, so an index in the box is also an index
        // into that table; SetWatchpoint and accept() both rely on this.
        for (const clWatchKindName& kind : kWatchKindNames) m_accessBox->addItem(QLatin1String(kind.m_name));
        AddRow(*form, QStringLiteral("A&ccess"), m_accessBox);
    }
    if (kind == StopKind::Condition) {
        m_conditionEdit = new QLineEdit(this);
        m_conditionEdit->setPlaceholderText(QStringLiteral("R0 == 0x10, Z, !C, [0xA000].W != 0"));
        AddRow(*form, QStringLiteral("&Condition"), m_conditionEdit);
        m_hitCountBox = new QSpinBox(this);
        m_hitCountBox->setRange(0, 1'000'000'000);
        // A spin box shows its special text at its minimum, so a hit count of 0 reads as "every
        // time".
        m_hitCountBox->setSpecialValueText(QStringLiteral("every time"));
        AddRow(*form, QStringLiteral("Stop from &hit"), m_hitCountBox);
    }
    m_errorLabel = new QLabel(this);
    m_errorLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    m_errorLabel->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CStopDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CStopDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_errorLabel);
    layout->addWidget(buttons);
    setMinimumWidth(380);
    m_addressEdit->setFocus();
}

void CStopDialog::SetBreakpoint(uint16_t address) {
    m_addressEdit->setText(Hex(address));
}

void CStopDialog::SetWatchpoint(const clWatchpoint& watchpoint) {
    // The whole entry is kept, not just the parts with a field; accept() later overwrites only the
    // range and the kind.
    m_watchpoint = watchpoint;
    m_addressEdit->setText(Hex(watchpoint.m_first));
    // A range of one byte leaves the end empty, so that it follows the start: with 0x2000 to
    // 0x2000 loaded, changing From to 0x2100 gives 0x2100 to 0x2100.
    if (watchpoint.m_last != watchpoint.m_first) m_endEdit->setText(Hex(watchpoint.m_last));
    for (int i = 0; i < m_accessBox->count(); ++i)
        if (kWatchKindNames[i].m_kind == watchpoint.m_kind) m_accessBox->setCurrentIndex(i);
}

void CStopDialog::SetCondition(const clConditionalBreakpoint& breakpoint) {
    m_breakpoint = breakpoint;
    m_addressEdit->setText(Hex(breakpoint.m_address));
    m_conditionEdit->setText(QString::fromStdString(breakpoint.m_condition.Text()));
    m_hitCountBox->setValue(static_cast<int>(breakpoint.m_hitCount));
}

// On failure address is left as it was, the reason is shown and the field gets the focus, so the
// caller only has to return.
bool CStopDialog::ReadField(QLineEdit* edit, const char* what, uint16_t& address, const uint16_t* fallback) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty() && fallback) {
        address = *fallback;
        return true;
    }
    int value = 0;
    QString unknown;
    // The value is checked as an int before it is narrowed: 0x10000 cast to 16 bits would pass as
    // address 0.
    if (!m_doc.ReadAddress(text, value, &unknown) || value < 0 || value > 0xFFFF) {
        m_errorLabel->setText(
            unknown.isEmpty()
                ? QStringLiteral("%1: \"%2\" is not an address, a register or a name of the program")
                      .arg(QLatin1String(what), text)
                : QStringLiteral("%1: %2").arg(QLatin1String(what), CBrontiumDoc::NoLabelMessage(unknown)));
        edit->setFocus();
        return false;
    }
    address = static_cast<uint16_t>(value);
    return true;
}

void CStopDialog::accept() {
    if (!ReadField(m_addressEdit, m_kind == StopKind::Watchpoint ? "From" : "Address", m_first, nullptr))
        return;
    if (m_kind == StopKind::Watchpoint) {
        uint16_t last = 0;
        // From has been read by now, so its address can stand in for an empty To.
        if (!ReadField(m_endEdit, "To", last, &m_first)) return;
        // Equal ends are allowed and watch a single byte.
        if (last < m_first) {
            m_errorLabel->setText(QStringLiteral("The range ends below its start"));
            return;
        }
        m_watchpoint.m_first = m_first;
        m_watchpoint.m_last = last;
        m_watchpoint.m_kind = kWatchKindNames[m_accessBox->currentIndex()].m_kind;
    }
    if (m_kind == StopKind::Condition) {
        // The parsed condition goes straight into the entry; an empty error text means that it was
        // accepted.
        const std::string error =
            ParseCondition(m_conditionEdit->text().toStdString(), m_breakpoint.m_condition);
        if (!error.empty()) {
            m_errorLabel->setText(QStringLiteral("Condition: ") + QString::fromStdString(error));
            m_conditionEdit->setFocus();
            return;
        }
        m_breakpoint.m_address = m_first;
        m_breakpoint.m_hitCount = static_cast<uint32_t>(m_hitCountBox->value());
    }
    // Reached only when every check has passed; this call is what closes the dialog with the
    // Accepted result.
    QDialog::accept();
}
