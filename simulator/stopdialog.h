// The dialog that adds or edits one entry of the Breakpoints window: a breakpoint (an address), a
// watchpoint (a range and the kind of access) or a conditional breakpoint (an address, a condition and a
// hit count). Addresses take what the Goto prompt takes: hexadecimal, a register name or a name of the
// loaded program. OK checks every field and, when one is wrong, says why in the dialog and stays open.
//   CStopDialog dialog(StopKind::Watchpoint, doc, parent);
//   dialog.SetWatchpoint(existing);  // when editing
//   if (dialog.exec() == QDialog::Accepted) doc.Tell(doc.Session().AddWatchpoint(dialog.Watchpoint()));
#pragma once

#include <QDialog>
#include <cstdint>

#include "simulator/machine/cl_stop_entry.h"
#include "simulator/machine/cl_stops.h"

class CBrontiumDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The kinds of the session's stop list.
using StopKind = clStopEntryKind;

class CStopDialog : public QDialog {
    Q_OBJECT
public:
    CStopDialog(StopKind kind, const CBrontiumDoc& doc, QWidget* parent = nullptr);

    void SetBreakpoint(uint16_t address);
    void SetWatchpoint(const clWatchpoint& watchpoint);
    void SetCondition(const clConditionalBreakpoint& breakpoint);

    // What the fields say, once accepted; an edited entry keeps its enable flag.
    uint16_t Address() const { return m_first; }
    clWatchpoint Watchpoint() const { return m_watchpoint; }
    clConditionalBreakpoint Condition() const { return m_breakpoint; }

    void accept() override;

    // The fields, for tests that fill the open dialog.
    QLineEdit* m_addressEdit;
    QLineEdit* m_endEdit = nullptr;
    QComboBox* m_accessBox = nullptr;
    QLineEdit* m_conditionEdit = nullptr;
    QSpinBox* m_hitCountBox = nullptr;
    // Why OK did not close the dialog; empty until then.
    QLabel* m_errorLabel;

private:
    // The address in edit; an empty text means fallback when there is one.
    bool ReadField(QLineEdit* edit, const char* what, uint16_t& address, const uint16_t* fallback);

    StopKind m_kind;
    const CBrontiumDoc& m_doc;
    uint16_t m_first = 0;
    clWatchpoint m_watchpoint;
    clConditionalBreakpoint m_breakpoint;
};
