// The recent files of the File menu: the last four programs loaded or memory images saved, newest first,
// kept in the settings. An empty list shows one grey "Recent File" entry. Picking an entry asks for it to
// be opened; one that no longer opens is removed.
//   CRecentFiles recent(mainFrame);
//   menu->addActions(recent.Actions());
//   connect(&recent, &CRecentFiles::openRequested, ...);
//   recent.Add(path);
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QWidget;

class CRecentFiles : public QObject {
    Q_OBJECT
public:
    // Reads the list from the settings; the entries' actions belong to actionParent.
    explicit CRecentFiles(QWidget& actionParent);

    QStringList Files() const { return m_files; }
    // The menu entries, one per place in the list.
    const QList<QAction*>& Actions() const { return m_actions; }
    // Puts path (made absolute) at the top.
    void Add(const QString& path);
    void Remove(const QString& path);

signals:
    void openRequested(const QString& path);

private:
    // The entries' texts from the list, and the list into the settings.
    void Update();

    static constexpr int kMaxFiles = 4;
    QStringList m_files;
    QList<QAction*> m_actions;
};
