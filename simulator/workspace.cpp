#include "simulator/workspace.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QSettings>
#include <algorithm>

#include "simulator/childfrm.h"
#include "simulator/settingskeys.h"

namespace {

using namespace SettingsKeys;

const char* const kMaximized = "maximized";
// How much of a window's title bar must be reachable for its saved place to be kept.
constexpr int kTitleReach = 40;

const char* NameOf(const CChildFrame& frame) {
    if (frame.isMinimized()) return "minimized";
    if (frame.isMaximized()) return kMaximized;
    return "normal";
}

// The settings key of one value of a start-up window or of the main window.
QString Key(const QString& window, const char* value) {
    return QStringLiteral("%1/%2").arg(window, QLatin1String(value));
}
QString FrameGroup(const QString& frame) {
    return QStringLiteral("%1/%2").arg(QLatin1String(kFrames), frame);
}
QString FrameKey(const QString& frame, const char* value) {
    return Key(FrameGroup(frame), value);
}

// A saved frame rectangle as it was, unless its title bar would lie outside the area (the main window
// is smaller now): then moved and cut to lie inside it. Null when the entry is no usable rectangle.
QRect FitInto(const QVariant& saved, const QSize& room) {
    if (!saved.canConvert<QRect>()) return QRect();
    const QRect rect = saved.toRect();
    if (rect.width() <= 0 || rect.height() <= 0) return QRect();
    const QRect area(QPoint(0, 0), room);
    if (area.contains(QRect(rect.topLeft(), QSize(std::min(rect.width(), kTitleReach), kTitleReach / 2))))
        return rect;
    const QSize size = rect.size().boundedTo(room);
    return QRect(QPoint(std::clamp(rect.x(), 0, room.width() - size.width()),
                        std::clamp(rect.y(), 0, room.height() - size.height())),
                 size);
}

}  // namespace

void SaveWorkspace(const QMainWindow& mainWindow, const QMdiArea& area,
                   const std::vector<NamedFrame>& frames) {
    SaveToolbars(mainWindow);
    QSettings settings;
    settings.beginGroup(QLatin1String(kWorkspaceGroup));
    settings.setValue(Key(QLatin1String(kMainWindow), kGeometry), mainWindow.normalGeometry());
    settings.setValue(Key(QLatin1String(kMainWindow), kState),
                      QLatin1String(mainWindow.isMaximized() ? kMaximized : "normal"));
    QStringList order;
    QString active;
    for (QMdiSubWindow* stacked : area.subWindowList(QMdiArea::StackingOrder)) {
        for (const NamedFrame& named : frames) {
            if (named.frame != stacked) continue;
            order << named.key;
            if (stacked == area.activeSubWindow()) active = named.key;
        }
    }
    for (const NamedFrame& named : frames) {
        if (!named.frame) {
            settings.remove(FrameGroup(named.key));
            continue;
        }
        settings.setValue(FrameKey(named.key, kGeometry), named.frame->NormalGeometry());
        settings.setValue(FrameKey(named.key, kState), QLatin1String(NameOf(*named.frame)));
    }
    settings.setValue(QLatin1String(kOrder), order);
    settings.setValue(QLatin1String(kActive), active);
}

bool RestoreMainWindow(QMainWindow& mainWindow) {
    QSettings settings;
    settings.beginGroup(QLatin1String(kWorkspaceGroup));
    const QVariant saved = settings.value(Key(QLatin1String(kMainWindow), kGeometry));
    if (!saved.canConvert<QRect>()) return false;
    // Only onto a screen that is still there, and no larger than it.
    const QRect rect = saved.toRect();
    const QScreen* screen =
        QGuiApplication::screenAt(rect.topLeft() + QPoint(kTitleReach / 2, kTitleReach / 4));
    if (rect.width() <= 0 || rect.height() <= 0 || !screen) return false;
    mainWindow.setGeometry(QRect(rect.topLeft(), rect.size().boundedTo(screen->availableGeometry().size())));
    if (settings.value(Key(QLatin1String(kMainWindow), kState)).toString() == QLatin1String(kMaximized))
        mainWindow.setWindowState(Qt::WindowMaximized);
    return true;
}

void SaveToolbars(const QMainWindow& mainWindow) {
    QSettings settings;
    settings.beginGroup(QLatin1String(kWorkspaceGroup));
    settings.setValue(Key(QLatin1String(kMainWindow), kToolbars), mainWindow.saveState());
}

void RestoreToolbars(QMainWindow& mainWindow) {
    QSettings settings;
    settings.beginGroup(QLatin1String(kWorkspaceGroup));
    // restoreState checks what it reads and leaves the toolbars alone on anything it cannot use.
    mainWindow.restoreState(settings.value(Key(QLatin1String(kMainWindow), kToolbars)).toByteArray());
}

void RestoreFrames(QMdiArea& area, const std::vector<NamedFrame>& frames) {
    QSettings settings;
    settings.beginGroup(QLatin1String(kWorkspaceGroup));
    const QSize room = area.viewport()->size();
    auto find = [&frames](const QString& key) -> CChildFrame* {
        for (const NamedFrame& named : frames)
            if (named.key == key) return named.frame;
        return nullptr;
    };
    for (const NamedFrame& named : frames) {
        if (!named.frame) continue;
        const QRect geometry = FitInto(settings.value(FrameKey(named.key, kGeometry)), room);
        if (geometry.isNull()) continue;
        named.frame->showNormal();
        named.frame->setGeometry(geometry);
    }
    // Minimised and maximised before the stacking order, which showing them changes.
    for (const NamedFrame& named : frames) {
        if (!named.frame) continue;
        const QString state = settings.value(FrameKey(named.key, kState)).toString();
        if (state == QLatin1String("minimized")) named.frame->showMinimized();
        if (state == QLatin1String(kMaximized)) named.frame->showMaximized();
    }
    for (const QString& key : settings.value(QLatin1String(kOrder)).toStringList())
        if (CChildFrame* frame = find(key)) frame->raise();
    if (CChildFrame* active = find(settings.value(QLatin1String(kActive)).toString()))
        area.setActiveSubWindow(active);
}

bool HasSavedFrame(const QString& key) {
    QSettings settings;
    settings.beginGroup(QLatin1String(kWorkspaceGroup));
    return settings.contains(FrameKey(key, kGeometry));
}
