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
