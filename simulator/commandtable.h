// The commands of the menus and keys, and the menu bar. The commands are a table (commandtable.cpp): each
// line gives a command's number, menu text, key, status-bar prompt, enable rule and handler, and each menu
// is a list of items. The menu bar shows the menus for no document open or those for a document open.
//   CCommandTable commands(app, mainFrame, recentFiles.Actions());
//   commands.ShowMenusFor(true);
//   commands.Action(Command::Run)->trigger();
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class CBrontiumApp;
class CMainFrame;
class QAction;
class QActionGroup;
class QMenu;

// The commands' numbers, which identify them. The copy, cut, paste, undo and pane keys have no handler
// anywhere in the program, so they have no command here either.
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
    SaveSource = 32840,
    SaveSourceAs = 32841,
    SaveMemoryImage = 32842,
    AssembleAndLoad = 32843,
    ToggleBreakpoint = 32844,
    ClearBreakpoints = 32845,
    CopyTrace = 32846,
    SaveTrace = 32847,
    StepOver = 32850,
    StepOut = 32851,
    RunToCursor = 32852,
    CallStack = 32853,
    HighlightChanges = 32860,
    ShowToolbar = 32861,
    FollowDuringRuns = 32862,
    Profile = 32870,
    ProfileWindow = 32871,
    MemoryHeatMap = 32872,
    SaveMachineState = 32880,
    OpenMachineState = 32881,
    ThemeLight = 32890,
    ThemeDark = 32891,
    ThemeSystem = 32892,
    ZoomIn = 32893,
    ZoomOut = 32894,
    ActualSize = 32895,
    HelpManual = 32896,
    KeyboardShortcuts = 32897,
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

class CCommandTable : public QObject {
    Q_OBJECT
public:
    // The actions and menus, with recentFiles where a menu lists the recent files; the handlers act on app.
    CCommandTable(CBrontiumApp& app, CMainFrame& mainFrame, const QList<QAction*>& recentFiles);

    // The action of a command (menu item or key), or null.
    QAction* Action(Command command) const { return m_actions.value(static_cast<int>(command)); }
    void ShowMenusFor(bool documentOpen);
    // Recomputes every command's enable state (before a menu shows and when the running state changes).
    void UpdateCommandStates();
    // The Debug > Run Speed items, one checked, each with its steps a second (0 = full speed) as data.
    QActionGroup* SpeedActions() const { return m_speedActions; }
    // Every command that has a key: its menu text without the '&' and its key, in the table's order.
    static QList<QPair<QString, QString>> KeyList();

private:
    void CreateActions();
    void BuildMenus(const QList<QAction*>& recentFiles);
    // The Window menu's list of child frames, rebuilt each time the menu opens.
    void UpdateWindowList();
    // Checks the Run Speed item of the kept speed.
    void CheckRunSpeed();

    CBrontiumApp& m_app;
    CMainFrame& m_mainFrame;
    QHash<int, QAction*> m_actions;
    QList<QAction*> m_windowListActions;
    QList<QMenu*> m_noDocumentMenus;
    QList<QMenu*> m_documentMenus;
    QMenu* m_windowMenu = nullptr;
    QActionGroup* m_speedActions = nullptr;
    bool m_showingDocumentMenus = false;
};
