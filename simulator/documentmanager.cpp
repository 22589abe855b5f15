/*
 * Keeps the open documents alive and carries out the file, load, save and window commands on them.
 * NewDocument puts a document into m_documents, which owns it, and wires its signals; its
 * lastViewClosed leads to CloseDocument, which removes it later from the event loop. Program files
 * pass through LoadProgramInto, and machine states end in OpenMachineState. Both ask about source
 * edits first and forget the discarded ones only when they go ahead. m_startupDoc points into
 * m_documents without owning anything and is cleared when that document goes.
 */
#include "simulator/documentmanager.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "simulator/breakpointsview.h"
#include "simulator/brontiumdisassemblyview.h"
#include "simulator/brontiumdoc.h"
#include "simulator/callstackview.h"
#include "simulator/childfrmnonclose.h"
#include "simulator/documentprogram.h"
#include "simulator/localpath.h"
#include "simulator/machine/cl_state_file.h"
#include "simulator/machine/program_file.h"
#include "simulator/mainfrm.h"
#include "simulator/memoryheatmapview.h"
#include "simulator/profileview.h"
#include "simulator/showview.h"
#include "simulator/sourceview.h"
#include "tools/assembler/intel_hex_writer.h"
#include "tools/fileio/safe_file_write.h"

namespace {

// Where the memory image goes without asking: the document's own file, unless that is the source or
// the machine state it was opened from, which the image must never overwrite.
QString MemoryImagePath(const CBrontiumDoc& doc) {
    // An empty result makes OnFileSave ask for a name and OnSaveMemoryImage suggest Brontium.hex.
    const QString& path = doc.PathName();
    return IsAssemblySource(LocalPath(path)) || IsStateFile(LocalPath(path)) ? QString() : path;
}

constexpr const char* kStateFilter = "Machine states (*.brstate);;All files (*)";

QString AskMemoryImagePath(QWidget& parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(&parent, QString(), suggested,
                                        QStringLiteral("Intel HEX files (*.hex);;All files (*)"));
}

// Compares absolute paths, so a relative and a full name of one file match, but a symlink and its
// target do not. An empty a, as before a first load, matches nothing, not even an empty b.
bool SameFile(const QString& a, const QString& b) {
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

CDocumentManager::CDocumentManager(CMainFrame& mainFrame)
    : m_mainFrame(mainFrame),
      m_disassemblyTemplate(CDocTemplate::Of<CDisassemblyView>(FrameKind::Closable)) {}

CDocumentManager::~CDocumentManager() {
    // Cut first, so that a signal a document sends while it is destroyed cannot start
    // CloseDocument or a state update in a manager that is going away itself.
    for (auto& doc : m_documents) disconnect(doc.get(), nullptr, this, nullptr);
    m_documents.clear();
}

// Uses currentSubWindow, which keeps its answer while the application is not active;
// activeSubWindow would be null then. A frame whose widget is no CBrontiumView gives null as well.
CBrontiumView* CDocumentManager::ActiveView() const {
    QMdiSubWindow* frame = m_mainFrame.MdiArea()->currentSubWindow();
    return frame ? dynamic_cast<CBrontiumView*>(frame->widget()) : nullptr;
}

CBrontiumDoc* CDocumentManager::ActiveDocument() const {
    CBrontiumView* view = ActiveView();
    return view ? view->GetDocument() : nullptr;
}

// The returned pointer stays valid until the entry is removed: when m_documents grows, only the
// unique_ptrs move, not the documents.
CBrontiumDoc* CDocumentManager::NewDocument() {
    m_documents.push_back(std::make_unique<CBrontiumDoc>());
    CBrontiumDoc* doc = m_documents.back().get();
    connect(doc, &CBrontiumDoc::runningChanged, this, &CDocumentManager::commandStatesChanged);
    connect(doc, &CBrontiumDoc::historyChanged, this, &CDocumentManager::commandStatesChanged);
    connect(doc, &CBrontiumDoc::runStatusChanged, this, [this, doc] {
        // A document in the background can run too; its status changes are dropped here, as
        // listeners show the active one's.
        if (doc == ActiveDocument()) emit activeRunStatusChanged();
    });
    connect(doc, &CBrontiumDoc::lastViewClosed, this, &CDocumentManager::CloseDocument);
    FollowProgramFile(*doc);
    return doc;
}

void CDocumentManager::OpenDisassembly(CBrontiumDoc& doc) {
    // The menus of a document first: they change the room the new frame is placed in.
    emit documentsChanged(true);
    m_disassemblyTemplate.OpenFrame(doc, *m_mainFrame.MdiArea());
}

// Halts at once but removes the document in a queued call. By then it may have gone already or
// have gained a view again, so both are checked there and not here.
void CDocumentManager::CloseDocument(CBrontiumDoc* doc) {
    doc->OnHalt();
    // Deleted from the event loop, never from inside a call of the document itself.
    QMetaObject::invokeMethod(
        this,
        [this, doc] {
            auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                   [doc](const auto& d) { return d.get() == doc; });
            // The order of the two tests matters: doc may dangle, and is dereferenced only once
            // its entry was found. When two calls were queued for one document, the second stops
            // at the first test.
            if (it == m_documents.end() || !doc->Views().empty()) return;
            // The start-up pointer and the reload list hold plain pointers, so they drop the
            // document before the erase destroys it.
            if (doc == m_startupDoc) m_startupDoc = nullptr;
            m_reloadAfterRun.removeAll(doc);
            m_documents.erase(it);
            emit documentsChanged(!m_documents.empty());
            emit commandStatesChanged();
            emit activeRunStatusChanged();
        },
        Qt::QueuedConnection);
}

void CDocumentManager::EndRuns() {
    for (auto& doc : m_documents) doc->OnHalt();
}

CBrontiumDoc* CDocumentManager::OpenStartupDocument() {
    m_startupDoc = OnFileNew();
    return m_startupDoc;
}

CBrontiumDoc* CDocumentManager::OnFileNew() {
    CBrontiumDoc* doc = NewDocument();
    OpenDisassembly(*doc);
    return doc;
}

void CDocumentManager::OnFileOpen() {
    const QString path =
        QFileDialog::getOpenFileName(&m_mainFrame, QString(), QString(),
                                     QStringLiteral("Programs (*.hex *.s *.asm);;Intel HEX files "
                                                    "(*.hex);;Assembly sources (*.s *.asm);;All files (*)"));
    if (!path.isEmpty()) OpenDocumentFile(path);
}

CBrontiumDoc* CDocumentManager::OpenDocumentFile(const QString& path) {
    // A machine made as for New, with the program loaded over its random memory.
    CBrontiumDoc* doc = NewDocument();
    // The new document has no window yet, so no lastViewClosed would come to remove it after a
    // failure. A source with errors ends here too, giving null and no window, whereas LoadFile
    // keeps its document and shows the errors in the source window.
    if (!LoadProgramInto(*doc, path)) {
        m_documents.pop_back();
        return nullptr;
    }
    // This may be the path of a source or a machine state; MemoryImagePath then keeps a later File
    // > Save from writing HEX over it.
    doc->SetPathName(path);
    OpenDisassembly(*doc);
    if (doc->Program().IsSource()) ShowSourceWindow(*doc);
    return doc;
}

void CDocumentManager::OnFileSave() {
    CBrontiumView* view = ActiveView();
    if (!view || !view->GetDocument()) return;
    if (view->CanSave()) {
        view->Save();
        return;
    }
    CBrontiumDoc& doc = *view->GetDocument();
    // For a document opened from demo.s the path is empty, so a name is asked for. If demo.hex is
    // chosen, SaveDocumentFile makes it the document's path, and the next save goes there without
    // a question.
    QString path = MemoryImagePath(doc);
    if (path.isEmpty()) {
        path = AskMemoryImagePath(m_mainFrame, QStringLiteral("Brontium.hex"));
        if (path.isEmpty()) return;
    }
    SaveDocumentFile(doc, path);
}

// Unlike OnFileSave this passes over the view's own save and asks for a name each time, offering
// the current image file when there is one.
void CDocumentManager::OnSaveMemoryImage() {
    CBrontiumDoc* doc = ActiveDocument();
    if (!doc) return;
    const QString current = MemoryImagePath(*doc);
    const QString path =
        AskMemoryImagePath(m_mainFrame, current.isEmpty() ? QStringLiteral("Brontium.hex") : current);
    if (!path.isEmpty()) SaveDocumentFile(*doc, path);
}

bool CDocumentManager::SaveDocumentFile(CBrontiumDoc& doc, const QString& path) {
    // The image covers the whole memory, kMemorySize bytes from address 0x0000, not just the range
    // a program was loaded to.
    const std::string bytes = WriteIntelHex(0x0000, {doc.Machine().Memory(), clSimulator::kMemorySize});
    // A failure leaves the old file as it was; a symlink, a device or a FIFO stays what it is.
    std::string error;
    if (!WriteFileSafely(LocalPath(path), bytes, error)) {
        doc.ShowMessage(QStringLiteral("Could not save the memory image to %1: %2")
                            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error))
                            .toUtf8()
                            .constData());
        return false;
    }
    // Renamed only after the write succeeded, so that a failed save leaves the document pointing
    // at its former file.
    doc.SetPathName(path);
    emit fileUsed(path);
    return true;
}

void CDocumentManager::OnSaveMachineState() {
    CBrontiumDoc* doc = ActiveDocument();
    if (!doc) return;
    const QString suggested =
        IsStateFile(LocalPath(doc->PathName())) ? doc->PathName() : QStringLiteral("Brontium.brstate");
    const QString path =
        QFileDialog::getSaveFileName(&m_mainFrame, QString(), suggested, QString::fromLatin1(kStateFilter));
    if (!path.isEmpty()) SaveMachineState(*doc, path);
}

// Leaves the document's PathName alone, unlike SaveDocumentFile: a state is a copy on the side,
// and File > Save still goes where it went before.
bool CDocumentManager::SaveMachineState(CBrontiumDoc& doc, const QString& path) {
    clSavedMachine saved = doc.Machine().CaptureState();
    saved.m_programPath = LocalPath(doc.Program().Path());
    std::string error;
    if (!WriteStateFile(LocalPath(path), saved, error)) {
        doc.ShowMessage(StateWriteMessage(QDir::toNativeSeparators(path).toStdString(), error).c_str());
        return false;
    }
    emit fileUsed(path);
    return true;
}

void CDocumentManager::OnOpenMachineState() {
    // The target is the start-up document, whichever window is active; once that document closed,
    // the command does nothing.
    if (!m_startupDoc) return;
    const QString path =
        QFileDialog::getOpenFileName(&m_mainFrame, QString(), QString(), QString::fromLatin1(kStateFilter));
    if (!path.isEmpty()) OpenMachineState(*m_startupDoc, path);
}

// Reads the whole file into saved before it changes the machine. A Cancel or a refused file
// therefore returns with the run still going and the edits answered Discard still in their window.
bool CDocumentManager::OpenMachineState(CBrontiumDoc& doc, const QString& path) {
    std::vector<CSourceView*> discarded;
    if (!AskAboutSourceEdits({&doc}, discarded)) return false;
    clSavedMachine saved;
    std::string error;
    if (!ReadStateFile(LocalPath(path), saved, error)) {
        doc.ShowMessage(StateReadMessage(QDir::toNativeSeparators(path).toStdString(), error).c_str());
        return false;
    }
    for (CSourceView* view : discarded) view->ForgetEdits();
    // The run has to end before the machine it works on is replaced.
    doc.OnHalt();
    doc.Edit(&clSimulator::RestoreState, saved);
    emit fileUsed(path);
    return true;
}

void CDocumentManager::OnFileClose() {
    CBrontiumDoc* doc = ActiveDocument();
    if (!doc) return;
    std::vector<CSourceView*> discarded;
    if (!AskAboutSourceEdits({doc}, discarded)) return;
    for (CSourceView* view : discarded) view->ForgetEdits();
    // subWindowList returns a copy, so closing frames does not disturb the loop. The last close
    // may set off CloseDocument, but that only queues the deletion, and doc can still be compared
    // here.
    for (QMdiSubWindow* frame : m_mainFrame.MdiArea()->subWindowList()) {
        auto* view = dynamic_cast<CBrontiumView*>(frame->widget());
        if (!view || view->GetDocument() != doc) continue;
        // A frame of this kind has to be told that it may close before close() is called on it.
        if (auto* nonClose = qobject_cast<CChildFrameNonClose*>(frame)) nonClose->AllowClose();
        frame->close();
    }
}

void CDocumentManager::OnLoad() {
    if (!m_startupDoc) return;
    QFileDialog dialog(&m_mainFrame);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("hex"));
    dialog.setNameFilters({QStringLiteral("*.hex"), QStringLiteral("*.s *.asm"), QStringLiteral("*")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    LoadFile(dialog.selectedFiles().first());
}

bool CDocumentManager::LoadFile(const QString& path) {
    if (!m_startupDoc) return false;
    // Handled here although LoadProgramInto would do it too: going on would reach the source check
    // below and bring up the window of a source loaded earlier.
    if (IsStateFile(LocalPath(path))) return OpenMachineState(*m_startupDoc, path);
    // A source opens its window, which shows the errors when it does not assemble.
    const bool loaded = LoadProgramInto(*m_startupDoc, path);
    if (m_startupDoc->Program().IsSource()) ShowSourceWindow(*m_startupDoc);
    return loaded;
}

bool CDocumentManager::LoadProgramInto(CBrontiumDoc& doc, const QString& path) {
    if (IsStateFile(LocalPath(path))) return OpenMachineState(doc, path);
    std::vector<CSourceView*> discarded;
    if (!AskAboutSourceEdits({&doc}, discarded)) return false;
    // Copied before the load, which replaces Path(); SameFile needs the former program to tell a
    // repeated load from a change of program.
    const QString before = doc.Program().Path();
    if (!doc.Program().Load(path, &m_mainFrame)) return false;
    // The window may have gone while the load's progress showed.
    if (CSourceView* view = SourceWindowOf(doc); view && !discarded.empty()) view->ForgetEdits();
    // Loading the same file again gives no notice about kept breakpoints. With no earlier program,
    // before is empty and the load counts as a change.
    if (!SameFile(before, path)) {
        // Stops stay across loads at their addresses: say so, as they may stop the new program anywhere.
        const std::string notice = doc.LastLoad().m_kept.Notice();
        if (!notice.empty()) m_mainFrame.ShowMessage(QString::fromStdString(notice));
    }
    return true;
}

// The list must not begin with the program's own name, which would be taken for the file. Only the
// first argument that is no option is tried: with "-x a.hex b.hex" it is a.hex, and b.hex is
// ignored even if a.hex fails.
bool CDocumentManager::LoadProgramArgument(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-'))) return LoadFile(argument);
    return false;
}

// With no child frame, or one whose widget is no CBrontiumView, ActiveDocument is null and the
// command does nothing; the same holds for the three commands below.
void CDocumentManager::OnBreakpoints() {
    if (CBrontiumDoc* doc = ActiveDocument()) ShowView<CBreakpointsView>(*doc, *m_mainFrame.MdiArea());
}

void CDocumentManager::OnCallStack() {
    if (CBrontiumDoc* doc = ActiveDocument()) ShowView<CCallStackView>(*doc, *m_mainFrame.MdiArea());
}

void CDocumentManager::OnProfileWindow() {
    if (CBrontiumDoc* doc = ActiveDocument()) ShowView<CProfileView>(*doc, *m_mainFrame.MdiArea());
}

void CDocumentManager::OnMemoryHeatMap() {
    if (CBrontiumDoc* doc = ActiveDocument()) ShowView<CMemoryHeatMapView>(*doc, *m_mainFrame.MdiArea());
}
