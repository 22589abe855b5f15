// The application: builds the main frame with menus 128 (no document) and 129 (a document open) and the
// key table, creates the start-up document with its disassembly window, opens the start-up layout, and
// handles the application's commands (New, Open, Save, Load, Print Setup, About, the Window menu).
//   QApplication qt(argc, argv);
//   CBrontiumApp app;
//   if (!app.InitInstance()) return 1;
//   return qt.exec();
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

#include "childfrm.h"
#include "doctemplate.h"
#include "workspace.h"

class CBrontiumDoc;
class CBrontiumView;
class CMainFrame;
class CSourceView;
class QAction;
class QMenu;

// Command numbers of the menus and keys. The copy, cut, paste, undo and pane keys of the key table have
// no handler anywhere in the program, so they have no command here either.
enum class Command : int {
    Run = 32771,
    Step = 32772,
    Halt = 32773,
    Reset = 32783,
    Load = 32784,
    NewDisassembly = 32787,
    NewTrace = 32788,
    NewLeds = 32789,
    NewIntRam = 32790,
    NewExtRam = 32791,
    StatsReset = 32792,
    StatsSave = 32793,
    WindowResetLayout = 32794,
    NewSource = 32810,
    StepBack = 32811,
    RunBack = 32812,
    Breakpoints = 32820,
    FileNew = 57600,
    FileOpen = 57601,
    FileClose = 57602,
    FileSave = 57603,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    WindowArrange = 57649,
    WindowCascade = 57650,
    WindowTile = 57651,
    About = 57664,
    Exit = 57665,
};

// A memory range that a data window shows, with its caption.
struct DataRange {
    const char* title;
    int base;
    int size;
};

class CBrontiumApp : public QObject {
    Q_OBJECT
public:
    CBrontiumApp();
    ~CBrontiumApp() override;

    // Start-up: main frame, start-up document with its disassembly window, start-up layout.
    bool InitInstance();

    CMainFrame* MainFrame() const { return m_mainFrame.get(); }
    CBrontiumDoc* StartupDocument() const { return m_startupDoc; }
    // The document of the active child frame, or null.
    CBrontiumDoc* ActiveDocument() const;
    CBrontiumView* ActiveView() const;
    // The action of a command (menu item or key), or null.
    QAction* Action(Command command) const { return m_actions.value(static_cast<int>(command)); }
    // Recomputes every command's enable state (before a menu shows and when the running state changes).
    void UpdateCommandStates();
    // Shows the active document's run in the status bar.
    void UpdateRunStatus();

    // File commands; the ...File variants are what follows the file dialog.
    CBrontiumDoc* OnFileNew();
    void OnFileOpen();
    CBrontiumDoc* OpenDocumentFile(const QString& path);
    void OnFileSave();
    bool SaveDocumentFile(CBrontiumDoc& doc, const QString& path);
    void OnLoad();
    // Load into the start-up document.
    bool LoadFile(const QString& path);
    // The one way a program file reaches a document (Open, Load, the argument, a drop): see
    // LoadProgramFile. True when it loaded to its end record.
    bool LoadProgramInto(CBrontiumDoc& doc, const QString& path);
    // Loads the first argument that is not an option (not starting with '-') as Load does; false if
    // there is none or it does not load to its end record.
    bool LoadProgramArgument(const QStringList& arguments);
    void OnAbout();
    void OnFilePrintSetup();
    // Prints the active disassembly view.
    void OnFilePrint();
    // Closes every frame of the active document, the non-closable ones too.
    void OnFileClose();
    QStringList RecentFiles() const { return m_recentFiles; }

    // Window menu: new views of the start-up document.
    void OnNewDisassembly();
    void OnNewExtRam();
    void OnNewIntRam();
    void OnNewLeds();
    void OnNewTrace();
    // Window > Reset Layout: the start-up windows where a first start puts them, closed ones opened again.
    void OnResetLayout();
    // Window > Arrange Icons: the minimised frames in a row along the bottom edge.
    void OnWindowArrange();
    // Window > Source: the source window of the start-up document, opened or brought to the front.
    void OnNewSource();
    // The source window of doc, opened when there is none; it is activated.
    CSourceView* ShowSourceWindow(CBrontiumDoc& doc);
    // Debug > Breakpoints: the Breakpoints window of the active document, opened or brought to the front.
    void OnBreakpoints();
    // Asks whether doc's program, changed on disk, is to be loaded again (or, with the source window's
    // setting "Reload Changed Files", does it); waits for the end of a run.
    void OfferReload(CBrontiumDoc& doc);

protected:
    // Saves the workspace when the main window closes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The actions and menus from the command and menu tables (brontium_commands.cpp).
    void CreateActions();
    void BuildMenus();
    void ShowMenusFor(bool documentOpen);
    void UpdateRecentMenu();
    void UpdateWindowList();
    void AddRecentFile(const QString& path);
    // Opens recent file `index`; one that no longer opens leaves the list.
    void OnRecentFile(int index);
    CBrontiumDoc* NewDocument();
    void CloseDocument(CBrontiumDoc* doc);
    CBrontiumView* OpenStartupWindow(const CDocTemplate& tmpl);
    // The first view of doc that isKind accepts, its frame activated; a new one from tmpl when there is none.
    CBrontiumView* ShowViewOf(CBrontiumDoc& doc, const CDocTemplate& tmpl, bool (*isKind)(CBrontiumView*));
    CBrontiumView* OpenDataWindow(const DataRange& range);
    void EndRuns();
    // Opens start-up window `index` (the order of the start-up layout, the disassembly first) on the
    // start-up document and remembers its frame.
    void OpenStartupFrame(int index);
    // The start-up windows under their workspace names; a closed one has a null frame.
    std::vector<NamedFrame> StartupFrames() const;
    // The disassembly start-up window at (150, 150), on top and active.
    void PutDisassemblyOnTop();
    // Source windows and reloads follow doc's program file.
    void FollowProgramFile(CBrontiumDoc& doc);

    std::unique_ptr<CMainFrame> m_mainFrame;
    std::vector<std::unique_ptr<CBrontiumDoc>> m_documents;
    CBrontiumDoc* m_startupDoc = nullptr;
    static constexpr int kStartupWindows = 7;
    QPointer<CChildFrame> m_startupFrames[kStartupWindows];

    CDocTemplate m_disassemblyTemplate;
    CDocTemplate m_ledsTemplate;
    CDocTemplate m_registersTemplate;
    CDocTemplate m_peripheralsTemplate;
    CDocTemplate m_dataTemplate;
    CDocTemplate m_traceTemplate;
    CDocTemplate m_sourceTemplate;
    CDocTemplate m_breakpointsTemplate;
    // Documents whose program changed on disk during a run: offered a reload when it ends.
    QList<CBrontiumDoc*> m_reloadAfterRun;
    // Documents whose reload question is open.
    QList<CBrontiumDoc*> m_offeringReload;

    QHash<int, QAction*> m_actions;
    QList<QAction*> m_recentActions;
    // The Window menu's list of child frames, rebuilt each time the menu opens.
    QList<QAction*> m_windowListActions;
    QStringList m_recentFiles;
    static constexpr int kMaxRecentFiles = 4;
    // The menu bar with no document open, and with one.
    QList<QMenu*> m_noDocumentMenus;
    QList<QMenu*> m_documentMenus;
    QMenu* m_windowMenu = nullptr;
    bool m_showingDocumentMenus = false;
};
