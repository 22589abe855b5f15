#include "simulator/brontium.h"

#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QScreen>
#include <algorithm>

#include "simulator/appicon.h"
#include "simulator/brontiumdoc.h"
#include "simulator/debugtoolbar.h"
#include "simulator/documentmanager.h"
#include "simulator/helpwindow.h"
#include "simulator/mainfrm.h"
#include "simulator/recentfiles.h"
#include "simulator/runspeed.h"
#include "simulator/runstatus.h"
#include "simulator/settingskeys.h"
#include "simulator/startuplayout.h"
#include "simulator/viewaccessible.h"
#include "simulator/viewtheme.h"
#include "simulator/workspace.h"

CBrontiumApp::CBrontiumApp() {
    QCoreApplication::setOrganizationName(QLatin1String(SettingsKeys::kOrganization));
    QCoreApplication::setApplicationName(QLatin1String(SettingsKeys::kApplication));
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.brontium"));
}

CBrontiumApp::~CBrontiumApp() {
    // Frames and views go first (they unregister from their documents), then the documents. What the
    // frame and the documents tell on the way reaches no part that would look at the frame.
    if (m_mainFrame) m_mainFrame->MdiArea()->disconnect(this);
    if (m_documents) m_documents->disconnect();
    m_manual.reset();
    m_mainFrame.reset();
    m_documents.reset();
}

CHelpWindow& CBrontiumApp::Manual() {
    if (!m_manual) m_manual = std::make_unique<CHelpWindow>();
    return *m_manual;
}

bool CBrontiumApp::InitInstance() {
    QApplication::setWindowIcon(BrontiumIcon());
    CViewTheme::Apply();
    InstallViewAccessibility();
    m_mainFrame = std::make_unique<CMainFrame>();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!RestoreMainWindow(*m_mainFrame) && screen) {
        const QRect room = screen->availableGeometry();
        m_mainFrame->resize(std::min(1400, room.width() * 9 / 10), std::min(950, room.height() * 9 / 10));
    }
    m_documents = std::make_unique<CDocumentManager>(*m_mainFrame);
    m_mainFrame->MayClose = [this] { return m_documents->MayCloseAll(); };
    m_layout = std::make_unique<CStartupLayout>(*m_mainFrame, *m_documents);
    m_recentFiles = std::make_unique<CRecentFiles>(*m_mainFrame);
    CRunSpeed::Load();
    m_commands = std::make_unique<CCommandTable>(*this, *m_mainFrame, m_recentFiles->Actions());
    m_debugToolBar = new CDebugToolBar([this](Command command) { return m_commands->Action(command); },
                                       m_commands->SpeedActions(), m_mainFrame.get());
    m_mainFrame->addToolBar(m_debugToolBar);
    // Off until the user shows it with View > Toolbar; the kept state shows it again in later sessions.
    m_debugToolBar->hide();
    RestoreToolbars(*m_mainFrame);

    connect(m_documents.get(), &CDocumentManager::documentsChanged, m_commands.get(),
            &CCommandTable::ShowMenusFor);
    connect(m_documents.get(), &CDocumentManager::commandStatesChanged, m_commands.get(),
            &CCommandTable::UpdateCommandStates);
    connect(m_documents.get(), &CDocumentManager::activeRunStatusChanged, this,
            &CBrontiumApp::UpdateRunStatus);
    connect(m_documents.get(), &CDocumentManager::fileUsed, m_recentFiles.get(), &CRecentFiles::Add);
    connect(m_recentFiles.get(), &CRecentFiles::openRequested, this, [this](const QString& path) {
        // One that no longer opens leaves the list.
        if (!m_documents->OpenDocumentFile(path)) m_recentFiles->Remove(path);
    });

    m_commands->ShowMenusFor(true);
    // The frame is shown only after the start-up document exists; laying it out now, with the menus of
    // a document, gives the MDI area its size, which places and sizes the first child frame.
    m_mainFrame->layout()->activate();
    connect(m_mainFrame->MdiArea(), &QMdiArea::subWindowActivated, this, [this] {
        m_commands->UpdateCommandStates();
        UpdateRunStatus();
    });

    // The start-up document is always a new one; a program named on the command line is loaded into
    // it once the start-up windows are open, as Load does (and as dropping a program file does).
    if (!m_documents->OpenStartupDocument()) return false;
    connect(m_mainFrame.get(), &CMainFrame::programFileDropped, m_documents.get(),
            &CDocumentManager::LoadFile);

    m_mainFrame->show();
    m_layout->Open();
    // The workspace is kept while the windows are still where the user left them; then every run ends.
    connect(m_mainFrame.get(), &CMainFrame::closing, this, [this] {
        if (m_manual) m_manual->close();
        m_layout->SaveWorkspace();
        m_documents->EndRuns();
    });
    m_commands->UpdateCommandStates();
    m_documents->LoadProgramArgument(QCoreApplication::arguments().mid(1));
    m_layout->PlaceSourceWindow();
    return true;
}

CBrontiumDoc* CBrontiumApp::StartupDocument() const {
    return m_documents->StartupDocument();
}

CBrontiumDoc* CBrontiumApp::ActiveDocument() const {
    return m_documents->ActiveDocument();
}

CBrontiumView* CBrontiumApp::ActiveView() const {
    return m_documents->ActiveView();
}

void CBrontiumApp::UpdateRunStatus() {
    const CBrontiumDoc* doc = ActiveDocument();
    m_mainFrame->SetRunStatus(doc ? RunStatusText(doc->RunStatus()) : QString());
}
