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

#include "simulator/command.h"

class CBrontiumApp;
class CMainFrame;
class QAction;
class QActionGroup;
class QMenu;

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
