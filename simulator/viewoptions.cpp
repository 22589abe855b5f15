/*
 * Keeps two display switches, each in one CachedSwitch shared by the whole program. The first Get
 * reads the settings and later ones answer from memory, so a value changed in the settings by
 * other means isn't noticed until the next start. Set updates both.
 */
#include "simulator/viewoptions.h"

#include <QSettings>
#include <optional>

#include "simulator/settingskeys.h"

namespace {

// An on/off setting read once (the views ask while painting) and written through.
class CachedSwitch {
public:
    CachedSwitch(const char* key, bool fallback) : m_key(QLatin1String(key)), m_fallback(fallback) {}
    bool Get() {
        if (!m_on) m_on = QSettings().value(m_key, m_fallback).toBool();
        return *m_on;
    }
    void Set(bool on) {
        m_on = on;
        QSettings().setValue(m_key, on);
    }

private:
    QString m_key;
    bool m_fallback;
    // Empty until the first Get or Set; a Set that comes first saves the read.
    std::optional<bool> m_on;
};

CachedSwitch& HighlightSetting() {
    static CachedSwitch setting(SettingsKeys::kHighlightChanges, true);
    return setting;
}

CachedSwitch& FollowSetting() {
    static CachedSwitch setting(SettingsKeys::kFollowViews, false);
    return setting;
}

}  // namespace

bool CViewOptions::HighlightChanges() {
    return HighlightSetting().Get();
}

void CViewOptions::SetHighlightChanges(bool on) {
    HighlightSetting().Set(on);
}

bool CViewOptions::FollowDuringRuns() {
    return FollowSetting().Get();
}

void CViewOptions::SetFollowDuringRuns(bool on) {
    FollowSetting().Set(on);
}
