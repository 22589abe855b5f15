/*
 * Builds the main window around an MDI area and a status bar, and handles dropped files, prompts
 * and closing. Dropped files are not loaded here: their path leaves through programFileDropped.
 * Status tips pass through event to SetPrompt, which shares the message pane with ShowMessage and
 * ShowReady, so the latest text replaces the one before. A timer refreshes the lock-key panes, and
 * closeEvent asks MayClose before it closes the child windows.
 */
#include "simulator/mainfrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

#include "simulator/appicon.h"
#include "simulator/childfrmnonclose.h"
#include "simulator/lockkeys.h"

namespace {

// Texts of the lock-key panes when the key is on; each pane is as wide as its text.
const char* const kLockTexts[3] = {"CAP", "NUM", "SCRL"};
// How often the lock-key panes look at the keyboard.
constexpr int kLockPollMs = 250;

// The first local program file (.hex, or an assembly source .s or .asm) among dragged data, or an empty
// text.
QString DroppedHexFile(const QMimeData* data) {
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        // The suffix is compared without regard to case, and a .brstate file is accepted too. When
        // several files are dragged, the first match in their order is taken.
        for (const char* suffix : {".hex", ".s", ".asm", ".brstate"})
            if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) return path;
    }
    return QString();
}

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Brontium"));
    setWindowIcon(BrontiumIcon());
    m_mdiArea = new QMdiArea(this);
    setCentralWidget(m_mdiArea);
    // Drops on the child windows come here too: none of them takes drops itself.
    setAcceptDrops(true);

    QStatusBar* bar = statusBar();
    m_message = new QLabel(QStringLiteral("Ready"), bar);
    bar->addWidget(m_message, 1);
    m_runStatus = new QLabel(bar);
    m_runStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addPermanentWidget(m_runStatus);
    m_runStatus->hide();
    for (int i = 0; i < 3; ++i) {
        m_lock[i] = new QLabel(bar);
        m_lock[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Reserving the width of the text plus 8 pixels keeps the pane from shrinking when its key
        // is off and its text is empty.
        m_lock[i]->setMinimumWidth(m_lock[i]->fontMetrics().horizontalAdvance(QLatin1String(kLockTexts[i])) +
                                   8);
        m_lock[i]->setAlignment(Qt::AlignCenter);
        bar->addPermanentWidget(m_lock[i]);
    }
    auto* lockTimer = new QTimer(this);
    connect(lockTimer, &QTimer::timeout, this, &CMainFrame::UpdateLockPanes);
    lockTimer->start(kLockPollMs);
    // Fills the panes at once instead of leaving them empty until the first timeout.
    UpdateLockPanes();
}

// Drops are accepted only while something is connected to the signal; otherwise the dropped path
// would go nowhere.
bool CMainFrame::TakesDrops() const {
    return isSignalConnected(QMetaMethod::fromSignal(&CMainFrame::programFileDropped));
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (TakesDrops() && !DroppedHexFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString path = DroppedHexFile(event->mimeData());
    if (!TakesDrops() || path.isEmpty()) return;
    event->acceptProposedAction();
    emit programFileDropped(path);
}

QString CMainFrame::MessageText() const {
    return m_message->text();
}

void CMainFrame::ShowMessage(const QString& text) {
    m_message->setText(text);
}

void CMainFrame::ShowReady() {
    m_message->setText(QStringLiteral("Ready"));
}

void CMainFrame::SetRunStatus(const QString& text) {
    m_runStatus->setText(text);
    // An empty text hides the pane, so it takes no room while there is nothing to report.
    m_runStatus->setVisible(!text.isEmpty());
}

QString CMainFrame::RunStatusText() const {
    return m_runStatus->text();
}

QString CMainFrame::LockText(int pane) const {
    // The pane must be 0, 1 or 2, in the order of kLockTexts; it is not checked here.
    return m_lock[pane]->text();
}

void CMainFrame::SetPrompt(const QString& prompt) {
    // Inside a menu the pane shows the highlighted command's prompt, empty for commands without one.
    if (prompt.isEmpty() && !QApplication::activePopupWidget())
        ShowReady();
    else
        m_message->setText(prompt);
}

void CMainFrame::UpdateLockPanes() {
    LockKeyState state;
    const bool known = ReadLockKeys(state);
    const bool on[3] = {state.caps, state.num, state.scroll};
    // When the keyboard state cannot be read, the three panes are blank, just as when the keys are
    // off.
    for (int i = 0; i < 3; ++i) m_lock[i]->setText(known && on[i] ? QLatin1String(kLockTexts[i]) : QString());
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        SetPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        // Handled here so that QMainWindow does not show the tip as a temporary status bar
        // message, which would cover the message label.
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // MayClose is optional; when it is set and returns false, the window stays open and nothing
    // has been closed or announced yet.
    if (MayClose && !MayClose()) {
        event->ignore();
        return;
    }
    // Emitted before the child windows are closed, so directly connected slots run while those
    // windows are still open.
    emit closing();
    // Each CChildFrameNonClose must get AllowClose before closeAllSubWindows asks it to close.
    for (QMdiSubWindow* frame : m_mdiArea->subWindowList())
        if (auto* nonClose = qobject_cast<CChildFrameNonClose*>(frame)) nonClose->AllowClose();
    m_mdiArea->closeAllSubWindows();
    QMainWindow::closeEvent(event);
}
