// The application: sets up the Qt application (settings location, icon, desktop entry), builds the main
// frame and its parts and wires them together: the documents (documentmanager.h), the start-up windows
// and the kept workspace (startuplayout.h), the recent files (recentfiles.h) and the commands with the
// menus and keys (commandtable.h).
//   QApplication qt(argc, argv);
//   CBrontiumApp app;
//   if (!app.InitInstance()) return 1;
//   return qt.exec();
#pragma once

#include <QObject>
#include <memory>

#include "simulator/commandtable.h"

class CBrontiumDoc;
class CBrontiumView;
class CDebugToolBar;
class CDocumentManager;
class CHelpWindow;
class CMainFrame;
class CRecentFiles;
class CStartupLayout;
class QAction;

class CBrontiumApp : public QObject {
    Q_OBJECT
public:
    CBrontiumApp();
    ~CBrontiumApp() override;

    // Start-up: main frame, start-up document with its windows, the program named on the command line.
    bool InitInstance();

    // The parts, from InitInstance on.
    CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    CDocumentManager& Documents() const { return *m_documents; }
    CStartupLayout& Layout() const { return *m_layout; }
    CRecentFiles& RecentFiles() const { return *m_recentFiles; }
    QAction* Action(Command command) const { return m_commands->Action(command); }
    CCommandTable& Commands() const { return *m_commands; }
    // The Debug toolbar, a child of the main frame; null before InitInstance.
    CDebugToolBar* DebugToolBar() const { return m_debugToolBar; }
    // The manual's window, made when first asked for; it closes with the main frame.
    CHelpWindow& Manual();

    // What the commands act on: the start-up document (null once closed), the active view and its document.
    CBrontiumDoc* StartupDocument() const;
    CBrontiumDoc* ActiveDocument() const;
    CBrontiumView* ActiveView() const;

private:
    // Shows the active document's run in the status bar.
    void UpdateRunStatus();

    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CDocumentManager> m_documents;
    std::unique_ptr<CStartupLayout> m_layout;
    std::unique_ptr<CRecentFiles> m_recentFiles;
    std::unique_ptr<CCommandTable> m_commands;
    CDebugToolBar* m_debugToolBar = nullptr;
    std::unique_ptr<CHelpWindow> m_manual;
};
