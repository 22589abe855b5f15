#include "simulator/viewoptions.h"

#include <QSettings>
#include <optional>

#include "simulator/settingskeys.h"

namespace {

// Read once: the views ask while painting.
std::optional<bool>& HighlightSetting() {
    static std::optional<bool> on;
    return on;
}

std::optional<bool>& FollowSetting() {
    static std::optional<bool> on;
    return on;
}

}  // namespace

bool CViewOptions::HighlightChanges() {
    std::optional<bool>& on = HighlightSetting();
    if (!on) on = QSettings().value(QLatin1String(SettingsKeys::kHighlightChanges), true).toBool();
    return *on;
}

void CViewOptions::SetHighlightChanges(bool on) {
    HighlightSetting() = on;
    QSettings().setValue(QLatin1String(SettingsKeys::kHighlightChanges), on);
}

bool CViewOptions::FollowDuringRuns() {
    std::optional<bool>& on = FollowSetting();
    if (!on) on = QSettings().value(QLatin1String(SettingsKeys::kFollowViews), false).toBool();
    return *on;
}

void CViewOptions::SetFollowDuringRuns(bool on) {
    FollowSetting() = on;
    QSettings().setValue(QLatin1String(SettingsKeys::kFollowViews), on);
}
