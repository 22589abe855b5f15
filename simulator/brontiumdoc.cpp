#include "simulator/brontiumdoc.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <algorithm>

#include "model/emulator/register_names.h"
#include "simulator/brontiumview.h"
#include "simulator/documentprogram.h"
#include "simulator/machine/stats_file.h"
#include "simulator/machine/typed_name.h"
#include "simulator/registervalue.h"

namespace {

CBrontiumDoc::MessageSinkFunction& MessageSink() {
    static CBrontiumDoc::MessageSinkFunction sink;
    return sink;
}

}  // namespace

CBrontiumDoc::CBrontiumDoc(QObject* parent) : QObject(parent), m_program(new CDocumentProgram(*this)) {
    // Precise: a run at a set speed paces its steps by it.
    m_runTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_runTimer, &QTimer::timeout, this, &CBrontiumDoc::OnRunTimer);
    connect(this, &CBrontiumDoc::runningChanged, this, &CBrontiumDoc::OnRunningChanged);
    m_session.Randomise();
    m_session.Reset();
    m_session.SetRecording(true);
}

CBrontiumDoc::~CBrontiumDoc() {
    for (CBrontiumView* view : m_views) {
        view->m_pDocument = nullptr;
        view->m_pMachine = nullptr;
    }
}

void CBrontiumDoc::SetMessageSink(MessageSinkFunction sink) {
    MessageSink() = std::move(sink);
}

void CBrontiumDoc::AddView(CBrontiumView* view) {
    m_views.push_back(view);
    if (!view->StandsStillDuringRun()) m_runViews.push_back(view);
}

void CBrontiumDoc::RemoveView(CBrontiumView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    m_runViews.erase(std::remove(m_runViews.begin(), m_runViews.end(), view), m_runViews.end());
    if (m_views.empty()) emit lastViewClosed(this);
}

void CBrontiumDoc::UpdateAllViews(const clChangeHint& hint) {
    m_changes.Observe(hint, IsRunning());
    SendToViews(hint);
}

void CBrontiumDoc::SendToViews(const clChangeHint& hint) {
    // Indexing (not iterators): a view may go while others are told.
    if (ViewsStandStill()) {
        for (size_t i = 0; i < m_runViews.size(); ++i) m_runViews[i]->OnUpdate(&hint);
        return;
    }
    for (size_t i = 0; i < m_views.size(); ++i) m_views[i]->OnUpdate(&hint);
    FlushRepaints();
}

void CBrontiumDoc::Tell(const clChangeHint& hint) {
    m_changes.AbsorbEdit(hint);
    SendToViews(hint);
    // A changed stop, or a machine state read from a file, makes the last stop's text out of date.
    if (hint.m_breakpointsChanged || hint.m_reset) ForgetRunStatus();
    emit historyChanged();
}

void CBrontiumDoc::ForgetRunStatus() {
    if (IsRunning() || !m_runStatus.ended) return;
    m_runStatus = CRunStatus{};
    emit runStatusChanged();
}

void CBrontiumDoc::OnRunningChanged() {
    if (IsRunning() && m_changes.Clear()) RepaintViews();
}

void CBrontiumDoc::RepaintViews() {
    for (CBrontiumView* view : m_views) view->RequestRepaint();
    FlushRepaints();
}

void CBrontiumDoc::ShowCodeAt(uint16_t address) {
    for (CBrontiumView* view : m_views) view->ShowCodeAt(address);
}

void CBrontiumDoc::FlushRepaints() {
    for (CBrontiumView* view : m_views) view->FlushRepaint();
}

void CBrontiumDoc::ShowMessage(const char* text) {
    ShowMessage(QString::fromUtf8(text), QString());
}

void CBrontiumDoc::ShowMessage(const QString& message, const QString& informative) {
    // A message box has its own event loop, which must not run inside a slice: the slice would be
    // re-entered, or the document closed under it. Such a message shows right after the slice.
    if (m_inSlice) {
        QMetaObject::invokeMethod(
            this, [message, informative] { ShowMessageNow(message, informative); }, Qt::QueuedConnection);
        return;
    }
    ShowMessageNow(message, informative);
}

void CBrontiumDoc::ShowMessageNow(const QString& message, const QString& informative) {
    if (MessageSink()) {
        MessageSink()(message, informative);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Brontium"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setInformativeText(informative);
    box.exec();
}

const clLoadReport& CBrontiumDoc::Load(const clProgramImage& image) {
    m_lastLoad = m_session.Load(image);
    ForgetRunStatus();
    return m_lastLoad;
}

void CBrontiumDoc::OnStep() {
    if (!CanStep()) return;
    const long long before = Machine().InstructionCount();
    m_session.Step();
    // A step that ended for a cause of its own (no instruction at PC, a breaking access) says so in
    // the run pane; an ordinary step clears the last stop's text, which no longer tells where it is.
    if (Machine().StopReason().m_kind != clStopKind::StepLimit) {
        m_runStatus =
            CRunStatus{false, true, -1, Machine().InstructionCount() - before, false, Machine().StopReason()};
        emit runStatusChanged();
    } else {
        ForgetRunStatus();
    }
    emit historyChanged();
}

void CBrontiumDoc::OnStepBack() {
    if (!CanStepBack()) return;
    m_session.StepBack(1);
    ForgetRunStatus();
    emit historyChanged();
}

void CBrontiumDoc::OnReset() {
    if (!CanReset()) return;
    m_session.Reset();
    ForgetRunStatus();
    emit historyChanged();
}

void CBrontiumDoc::OnStatsReset() {
    Edit(&clSimulator::ClearStats);
}

void CBrontiumDoc::OnProfile() {
    Edit(&clSimulator::SetProfiling, !Machine().Profiling());
}

void CBrontiumDoc::OnClearBreakpoints() {
    Tell(m_session.ClearStops());
}

void CBrontiumDoc::OnStatsSave(QWidget* dialogParent) {
    const QString path = QFileDialog::getSaveFileName(dialogParent, QString(), QStringLiteral("stats.csv"));
    if (path.isEmpty()) return;
    WriteStatsFile(Machine(), QFile::encodeName(path).toStdString(), *this);
}

bool CBrontiumDoc::AskGotoAddress(QWidget* parent, int low, int high, int& address) {
    CRegisterValue dialog(parent);
    dialog.m_label = QStringLiteral("Address");
    dialog.m_value = QStringLiteral("0000");
    dialog.m_title = QStringLiteral("Goto address");
    if (dialog.exec() != QDialog::Accepted) return false;

    int value = 0;
    QString unknown;
    if (!ReadAddress(dialog.m_value, value, &unknown)) {
        ShowMessage((unknown.isEmpty()
                         ? QStringLiteral("'%1' is not an address, a register or a name of the program.")
                               .arg(dialog.m_value.trimmed())
                         : NoLabelMessage(unknown))
                        .toUtf8()
                        .constData());
        return false;
    }
    if (low <= value && value < high) {
        address = value;
        return true;
    }
    ShowMessage("Address out of range for this view");
    return false;
}

bool CBrontiumDoc::ReadAddress(const QString& text, int& value, QString* unknownName) const {
    // A register name stands for the register's value.
    const int named = EMU_RegisterIndex(text.toStdString());
    if (named >= 0) {
        value = Machine().Registers()[named];
        return true;
    }
    uint32_t number = 0;
    if (!ReadNameOrHex(text, number, unknownName)) return false;
    value = static_cast<int32_t>(number);
    return true;
}

bool CBrontiumDoc::ReadValue(const QString& text, bool names, uint32_t& value, QString& error) const {
    QString unknown;
    // A field without names still refuses a text that reads as one ("bad_x"), not its leading digits.
    const bool read = names ? ReadNameOrHex(text, value, &unknown)
                            : !IsTypedName(text.toStdString()) && CRegisterValue::ReadHex(text, value);
    if (read) return true;
    error = unknown.isEmpty()
                ? QStringLiteral("'%1' is not a hexadecimal number%2.")
                      .arg(text.trimmed(), names ? QStringLiteral(" or a name of the program") : QString())
                : NoLabelMessage(unknown);
    return false;
}

bool CBrontiumDoc::ReadNameOrHex(const QString& text, uint32_t& value, QString* unknownName) const {
    // A name of the loaded program, with an offset as in the source: loop, table+4. Text that starts with
    // a letter or '_' and is not only hexadecimal digits is a name even when misspelt ("dne"); other text
    // is a number up to its first other character ("1Fzz" is 0x1F).
    uint16_t labelled = 0;
    std::string unknown;
    switch (ReadTypedName(text.toStdString(), &Machine().Symbols(), labelled, unknown)) {
        case clTypedName::Known:
            value = labelled;
            return true;
        case clTypedName::Unknown:
            if (unknownName) *unknownName = QString::fromStdString(unknown);
            return false;
        case clTypedName::NotAName:
            break;
    }
    return CRegisterValue::ReadHex(text, value);
}

QString CBrontiumDoc::NoLabelMessage(const QString& name) {
    return QString::fromStdString(NoLabelText(name.toStdString()));
}
