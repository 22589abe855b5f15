/*
 * Keeps up to four paths in m_files and mirrors them in a fixed set of menu actions and in the
 * settings. Add and Remove change the list and then call Update, which rewrites both mirrors. An
 * action finds its path by position when triggered, so reordering the list needs no new
 * connections.
 */
#include "simulator/recentfiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

#include "simulator/settingskeys.h"

namespace {

// Settings entries count from 1, list places from 0.
QString FileKey(int number) {
    return QString::fromLatin1(SettingsKeys::kRecentFile).arg(number);
}

}  // namespace

CRecentFiles::CRecentFiles(QWidget& actionParent) {
    QSettings settings;
    settings.beginGroup(QLatin1String(SettingsKeys::kRecentGroup));
    for (int i = 1; i <= kMaxFiles; ++i) {
        const QString path = settings.value(FileKey(i)).toString();
        // Empty entries are skipped, and the Update below saves the list without the gap.
        if (!path.isEmpty()) m_files.append(path);
    }
    settings.endGroup();

    for (int i = 0; i < kMaxFiles; ++i) {
        auto* action = new QAction(&actionParent);
        action->setStatusTip(QStringLiteral("Open this document"));
        connect(action, &QAction::triggered, this, [this, i] {
            // A copy: opening the file puts it at the top of the list while the receiver still reads it.
            if (i < m_files.size()) emit openRequested(QString(m_files[i]));
        });
        m_actions.append(action);
    }
    Update();
}

void CRecentFiles::Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing before prepending keeps a path in the list only once.
    m_files.removeAll(absolute);
    m_files.prepend(absolute);
    while (m_files.size() > kMaxFiles) m_files.removeLast();
    Update();
}

// The path must match the stored absolute text; it is not made absolute here.
void CRecentFiles::Remove(const QString& path) {
    m_files.removeAll(path);
    Update();
}

void CRecentFiles::Update() {
    for (int i = 0; i < kMaxFiles; ++i) {
        QAction* action = m_actions[i];
        if (i < m_files.size()) {
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(m_files[i])));
            action->setVisible(true);
            action->setEnabled(true);
        } else {
            action->setText(QStringLiteral("Recent File"));
            action->setVisible(i == 0 && m_files.isEmpty());
            action->setEnabled(false);
        }
    }
    QSettings settings;
    settings.beginGroup(QLatin1String(SettingsKeys::kRecentGroup));
    // Clearing the group first keeps old entries past the end of a shorter list from coming back.
    settings.remove(QString());
    for (int i = 0; i < m_files.size(); ++i) settings.setValue(FileKey(i + 1), m_files[i]);
    settings.endGroup();
}
