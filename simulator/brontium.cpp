#include "brontium.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QScreen>
#include <QSettings>
#include <algorithm>

#include "aboutdlg.h"
#include "appicon.h"
#include "breakpointsview.h"
#include "brontiumdisassemblyview.h"
#include "brontiumdoc.h"
#include "childfrmnonclose.h"
#include "dataview.h"
#include "documentprogram.h"
#include "framelayout.h"
#include "intel_hex_writer.h"
#include "mainfrm.h"
#include "peripheralsview.h"
#include "ramledsview.h"
#include "registersview.h"
#include "runstatus.h"
#include "safe_file_write.h"
#include "sharedprinter.h"
#include "sourceview.h"
#include "traceview.h"

namespace {

const char* const kRecentGroup = "Recent File List";

// Where the start-up layout puts the disassembly window.
constexpr QPoint kDisassemblyAt(150, 150);

constexpr DataRange kExternalRam = {"External RAM data", 0x0000, 0x8000};
constexpr DataRange kInternalRam = {"Internal RAM data", 0xA000, 256};

// The start-up windows' names in the workspace settings, in the order of the start-up layout.
const char* const kStartupWindowKeys[] = {"Disassembly", "RamLeds",     "Registers", "Peripherals",
                                          "ExternalRam", "InternalRam", "Trace"};

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

CBrontiumApp::CBrontiumApp()
    : m_disassemblyTemplate(CDocTemplate::Of<CDisassemblyView>(FrameKind::Closable)),
      m_ledsTemplate(CDocTemplate::Of<CRAMledsView>(FrameKind::Closable)),
      m_registersTemplate(CDocTemplate::Of<CRegistersView>(FrameKind::NonClosable)),
      m_peripheralsTemplate(CDocTemplate::Of<CPeripheralsView>(FrameKind::NonClosable)),
      m_dataTemplate(CDocTemplate::Of<CDataView>(FrameKind::Closable)),
      m_traceTemplate(CDocTemplate::Of<CTraceView>(FrameKind::Closable)),
      m_sourceTemplate(CDocTemplate::Of<CSourceView>(FrameKind::Closable)),
      m_breakpointsTemplate(CDocTemplate::Of<CBreakpointsView>(FrameKind::Closable)) {
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QStringLiteral("Brontium"));
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.brontium"));
}

CBrontiumApp::~CBrontiumApp() {
    // Frames and views go first (they unregister from their documents), then the documents.
    for (auto& doc : m_documents) disconnect(doc.get(), nullptr, this, nullptr);
    m_mainFrame.reset();
    m_documents.clear();
}

bool CBrontiumApp::InitInstance() {
    QSettings settings;
    settings.beginGroup(QLatin1String(kRecentGroup));
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty()) m_recentFiles.append(path);
    }
    settings.endGroup();

    QApplication::setWindowIcon(BrontiumIcon());
    m_mainFrame = std::make_unique<CMainFrame>();
    m_mainFrame->SetEndRunsForClose([this] { EndRuns(); });
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!RestoreMainWindow(*m_mainFrame) && screen) {
        const QRect room = screen->availableGeometry();
        m_mainFrame->resize(std::min(1400, room.width() * 9 / 10), std::min(950, room.height() * 9 / 10));
    }
    CreateActions();
    BuildMenus();
    ShowMenusFor(true);
    // The frame is shown only after the start-up document exists; laying it out now, with the menus of
    // a document, gives the MDI area its size, which places and sizes the first child frame.
    m_mainFrame->layout()->activate();
    connect(m_mainFrame->MdiArea(), &QMdiArea::subWindowActivated, this, [this] {
        UpdateCommandStates();
        UpdateRunStatus();
    });

    // The start-up document is always a new one; a program named on the command line is loaded into
    // it once the start-up windows are open, as Load does (and as dropping a .hex file does).
    CBrontiumDoc* doc = OnFileNew();
    if (!doc) return false;
    m_mainFrame->SetHexFileDropped([this](const QString& path) { LoadFile(path); });

    m_mainFrame->show();
    m_startupDoc = doc;
    m_startupFrames[0] = qobject_cast<CChildFrame*>(m_mainFrame->MdiArea()->currentSubWindow());
    for (int i = 1; i < kStartupWindows; ++i) OpenStartupFrame(i);
    PutDisassemblyOnTop();
    // Then where the user left them last time, and saved again at exit.
    RestoreFrames(*m_mainFrame->MdiArea(), StartupFrames());
    m_mainFrame->installEventFilter(this);
    UpdateCommandStates();
    LoadProgramArgument(QCoreApplication::arguments().mid(1));
    return true;
}

bool CBrontiumApp::LoadProgramArgument(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-'))) return LoadFile(argument);
    return false;
}

void CBrontiumApp::UpdateWindowList() {
    // Below the commands, one entry per child frame, the active one checked.
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    QMdiArea* area = m_mainFrame->MdiArea();
    const QList<QMdiSubWindow*> frames = area->subWindowList();
    if (frames.isEmpty()) return;
    m_windowListActions.append(m_windowMenu->addSeparator());
    for (int i = 0; i < frames.size(); ++i) {
        QMdiSubWindow* frame = frames[i];
        QAction* action =
            m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(frame->windowTitle()));
        action->setCheckable(true);
        action->setChecked(frame == area->currentSubWindow());
        connect(action, &QAction::triggered, frame, [area, frame] { area->setActiveSubWindow(frame); });
        m_windowListActions.append(action);
    }
}

void CBrontiumApp::UpdateRecentMenu() {
    // An empty list shows one grey "Recent File" entry.
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        QAction* action = m_recentActions[i];
        if (i < m_recentFiles.size()) {
            action->setText(
                QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(m_recentFiles[i])));
            action->setVisible(true);
            action->setEnabled(true);
        } else {
            action->setText(QStringLiteral("Recent File"));
            action->setVisible(i == 0 && m_recentFiles.isEmpty());
            action->setEnabled(false);
        }
    }
    QSettings settings;
    settings.beginGroup(QLatin1String(kRecentGroup));
    settings.remove(QString());
    for (int i = 0; i < m_recentFiles.size(); ++i)
        settings.setValue(QStringLiteral("File%1").arg(i + 1), m_recentFiles[i]);
    settings.endGroup();
}

void CBrontiumApp::AddRecentFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_recentFiles.removeAll(absolute);
    m_recentFiles.prepend(absolute);
    while (m_recentFiles.size() > kMaxRecentFiles) m_recentFiles.removeLast();
    UpdateRecentMenu();
}

void CBrontiumApp::OnRecentFile(int index) {
    if (index >= m_recentFiles.size()) return;
    const QString path = m_recentFiles[index];
    if (!OpenDocumentFile(path)) {
        m_recentFiles.removeAll(path);
        UpdateRecentMenu();
    }
}

CBrontiumView* CBrontiumApp::ActiveView() const {
    QMdiSubWindow* frame = m_mainFrame ? m_mainFrame->MdiArea()->currentSubWindow() : nullptr;
    return frame ? dynamic_cast<CBrontiumView*>(frame->widget()) : nullptr;
}

CBrontiumDoc* CBrontiumApp::ActiveDocument() const {
    CBrontiumView* view = ActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CBrontiumApp::UpdateRunStatus() {
    // The MDI area still tells of activations while the main frame is being destroyed.
    if (!m_mainFrame) return;
    const CBrontiumDoc* doc = ActiveDocument();
    m_mainFrame->SetRunStatus(doc ? RunStatusText(doc->RunStatus()) : QString());
}

CBrontiumDoc* CBrontiumApp::NewDocument() {
    m_documents.push_back(std::make_unique<CBrontiumDoc>());
    CBrontiumDoc* doc = m_documents.back().get();
    connect(doc, &CBrontiumDoc::runningChanged, this, &CBrontiumApp::UpdateCommandStates);
    connect(doc, &CBrontiumDoc::historyChanged, this, &CBrontiumApp::UpdateCommandStates);
    connect(doc, &CBrontiumDoc::runStatusChanged, this, [this, doc] {
        if (doc == ActiveDocument()) UpdateRunStatus();
    });
    connect(doc, &CBrontiumDoc::lastViewClosed, this, &CBrontiumApp::CloseDocument);
    FollowProgramFile(*doc);
    return doc;
}

void CBrontiumApp::CloseDocument(CBrontiumDoc* doc) {
    doc->OnHalt();
    // Deleted from the event loop, never from inside a call of the document itself.
    QMetaObject::invokeMethod(
        this,
        [this, doc] {
            auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                   [doc](const auto& d) { return d.get() == doc; });
            if (it == m_documents.end() || !doc->Views().empty()) return;
            if (doc == m_startupDoc) m_startupDoc = nullptr;
            m_reloadAfterRun.removeAll(doc);
            m_documents.erase(it);
            ShowMenusFor(!m_documents.empty());
            UpdateCommandStates();
            UpdateRunStatus();
        },
        Qt::QueuedConnection);
}

void CBrontiumApp::EndRuns() {
    for (auto& doc : m_documents) doc->OnHalt();
}

CBrontiumDoc* CBrontiumApp::OnFileNew() {
    CBrontiumDoc* doc = NewDocument();
    ShowMenusFor(true);
    m_disassemblyTemplate.OpenFrame(*doc, *m_mainFrame->MdiArea());
    return doc;
}

void CBrontiumApp::OnFileOpen() {
    const QString path =
        QFileDialog::getOpenFileName(m_mainFrame.get(), QString(), QString(),
                                     QStringLiteral("Programs (*.hex *.s *.asm);;Intel HEX files "
                                                    "(*.hex);;Assembly sources (*.s *.asm);;All files (*)"));
    if (!path.isEmpty()) OpenDocumentFile(path);
}

CBrontiumDoc* CBrontiumApp::OpenDocumentFile(const QString& path) {
    // A machine made as for New, with the program loaded over its random memory.
    CBrontiumDoc* doc = NewDocument();
    if (!LoadProgramInto(*doc, path)) {
        m_documents.pop_back();
        return nullptr;
    }
    doc->SetPathName(path);
    ShowMenusFor(true);
    m_disassemblyTemplate.OpenFrame(*doc, *m_mainFrame->MdiArea());
    if (doc->Program().IsSource()) ShowSourceWindow(*doc);
    AddRecentFile(path);
    return doc;
}

void CBrontiumApp::OnFileSave() {
    // In the source window Save writes the source.
    if (auto* source = dynamic_cast<CSourceView*>(ActiveView())) {
        source->Save();
        return;
    }
    CBrontiumDoc* doc = ActiveDocument();
    if (!doc) return;
    QString path = doc->PathName();
    if (path.isEmpty()) {
        path = QFileDialog::getSaveFileName(m_mainFrame.get(), QString(), QStringLiteral("Brontium.hex"),
                                            QStringLiteral("Intel HEX files (*.hex);;All files (*)"));
        if (path.isEmpty()) return;
    }
    SaveDocumentFile(*doc, path);
}

void CBrontiumApp::OnFilePrintSetup() {
    QPageSetupDialog dialog(&SharedPrinter(), m_mainFrame.get());
    dialog.exec();
}

void CBrontiumApp::OnFilePrint() {
    if (auto* view = dynamic_cast<CDisassemblyView*>(ActiveView())) view->OnFilePrint();
}

void CBrontiumApp::OnFileClose() {
    CBrontiumDoc* doc = ActiveDocument();
    if (!doc) return;
    for (QMdiSubWindow* frame : m_mainFrame->MdiArea()->subWindowList()) {
        auto* view = dynamic_cast<CBrontiumView*>(frame->widget());
        if (!view || view->GetDocument() != doc) continue;
        if (auto* nonClose = qobject_cast<CChildFrameNonClose*>(frame)) nonClose->AllowClose();
        frame->close();
    }
}

bool CBrontiumApp::SaveDocumentFile(CBrontiumDoc& doc, const QString& path) {
    const std::string bytes = WriteIntelHex(0x0000, {doc.Machine().m_pMemory, clSimulator::kMemorySize});
    // A failure leaves the old file as it was; a symlink, a device or a FIFO stays what it is.
    std::string error;
    if (!WriteFileSafely(LocalPath(path), bytes, error)) {
        doc.ShowMessage(QStringLiteral("Could not save the memory image to %1: %2")
                            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error))
                            .toUtf8()
                            .constData());
        return false;
    }
    doc.SetPathName(path);
    AddRecentFile(path);
    return true;
}

void CBrontiumApp::OnLoad() {
    if (!m_startupDoc) return;
    QFileDialog dialog(m_mainFrame.get());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("hex"));
    dialog.setNameFilters({QStringLiteral("*.hex"), QStringLiteral("*.s *.asm"), QStringLiteral("*")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    LoadFile(dialog.selectedFiles().first());
}

bool CBrontiumApp::LoadFile(const QString& path) {
    if (!m_startupDoc) return false;
    // A source opens its window, which shows the errors when it does not assemble.
    const bool loaded = LoadProgramInto(*m_startupDoc, path);
    if (m_startupDoc->Program().IsSource()) ShowSourceWindow(*m_startupDoc);
    return loaded;
}

bool CBrontiumApp::LoadProgramInto(CBrontiumDoc& doc, const QString& path) {
    return doc.Program().Load(path, m_mainFrame.get());
}

void CBrontiumApp::OnAbout() {
    CAboutDlg about(m_mainFrame.get());
    about.exec();
}

CBrontiumView* CBrontiumApp::OpenStartupWindow(const CDocTemplate& tmpl) {
    if (!m_startupDoc) return nullptr;
    return tmpl.OpenFrame(*m_startupDoc, *m_mainFrame->MdiArea());
}

CBrontiumView* CBrontiumApp::OpenDataWindow(const DataRange& range) {
    auto* view = dynamic_cast<CDataView*>(OpenStartupWindow(m_dataTemplate));
    if (view) view->SetRange(QLatin1String(range.title), range.base, range.size);
    return view;
}

void CBrontiumApp::OpenStartupFrame(int index) {
    struct Window {
        const CDocTemplate* tmpl;
        const DataRange* range;
    };
    // The start-up windows in the order of the start-up layout.
    const Window windows[kStartupWindows] = {
        {&m_disassemblyTemplate, nullptr}, {&m_ledsTemplate, nullptr}, {&m_registersTemplate, nullptr},
        {&m_peripheralsTemplate, nullptr}, {nullptr, &kExternalRam},   {nullptr, &kInternalRam},
        {&m_traceTemplate, nullptr},
    };
    const Window& window = windows[index];
    CBrontiumView* view = window.range ? OpenDataWindow(*window.range) : OpenStartupWindow(*window.tmpl);
    m_startupFrames[index] = view ? qobject_cast<CChildFrame*>(view->Widget()->parentWidget()) : nullptr;
}

std::vector<NamedFrame> CBrontiumApp::StartupFrames() const {
    std::vector<NamedFrame> frames;
    for (int i = 0; i < kStartupWindows; ++i)
        frames.push_back({QLatin1String(kStartupWindowKeys[i]), m_startupFrames[i].data()});
    return frames;
}

void CBrontiumApp::PutDisassemblyOnTop() {
    CChildFrame* disassembly = m_startupFrames[0];
    if (!disassembly) return;
    disassembly->move(kDisassemblyAt);
    disassembly->raise();
    m_mainFrame->MdiArea()->setActiveSubWindow(disassembly);
}

void CBrontiumApp::OnResetLayout() {
    if (!m_startupDoc) return;
    QMdiArea* area = m_mainFrame->MdiArea();
    for (int i = 0; i < kStartupWindows; ++i) {
        if (!m_startupFrames[i]) OpenStartupFrame(i);
        if (m_startupFrames[i]) m_startupFrames[i]->showNormal();
    }
    // Activated before the frames are stacked: handing the activation over from another frame raises
    // that frame when the main window is inactive, as it is while the Window menu shows.
    if (m_startupFrames[0]) area->setActiveSubWindow(m_startupFrames[0]);
    const CChildFrame* previous = nullptr;
    for (CChildFrame* frame : m_startupFrames) {
        if (!frame) continue;
        PlaceFrame(*frame, previous, *area);
        frame->raise();
        previous = frame;
    }
    PutDisassemblyOnTop();
}

bool CBrontiumApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mainFrame.get() && event->type() == QEvent::Close)
        SaveWorkspace(*m_mainFrame, *m_mainFrame->MdiArea(), StartupFrames());
    return QObject::eventFilter(watched, event);
}

void CBrontiumApp::OnNewDisassembly() {
    OpenStartupWindow(m_disassemblyTemplate);
}

void CBrontiumApp::OnNewExtRam() {
    OpenDataWindow(kExternalRam);
}

void CBrontiumApp::OnNewIntRam() {
    OpenDataWindow(kInternalRam);
}

void CBrontiumApp::OnNewLeds() {
    OpenStartupWindow(m_ledsTemplate);
}

void CBrontiumApp::OnNewTrace() {
    OpenStartupWindow(m_traceTemplate);
}

void CBrontiumApp::OnBreakpoints() {
    if (CBrontiumDoc* doc = ActiveDocument())
        ShowViewOf(*doc, m_breakpointsTemplate,
                   [](CBrontiumView* view) { return dynamic_cast<CBreakpointsView*>(view) != nullptr; });
}

CBrontiumView* CBrontiumApp::ShowViewOf(CBrontiumDoc& doc, const CDocTemplate& tmpl,
                                        bool (*isKind)(CBrontiumView*)) {
    QMdiArea* area = m_mainFrame->MdiArea();
    for (QMdiSubWindow* frame : area->subWindowList()) {
        auto* view = dynamic_cast<CBrontiumView*>(frame->widget());
        if (!view || view->GetDocument() != &doc || !isKind(view)) continue;
        area->setActiveSubWindow(frame);
        frame->raise();
        return view;
    }
    return tmpl.OpenFrame(doc, *area);
}

void CBrontiumApp::OnWindowArrange() {
    // Minimised frames in a row along the bottom edge.
    QMdiArea* area = m_mainFrame->MdiArea();
    int x = 0;
    for (QMdiSubWindow* frame : area->subWindowList()) {
        if (!frame->isMinimized()) continue;
        frame->move(x, area->height() - frame->height());
        x += frame->width();
    }
}
