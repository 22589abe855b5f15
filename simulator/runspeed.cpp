/*
 * Keeps the run speed in one process-wide optional: the first query fills it from the settings, a
 * change writes both it and the settings, and Load empties it so that the next query reads the
 * settings again.
 */
#include "simulator/runspeed.h"

#include <QSettings>
#include <algorithm>
#include <optional>

#include "simulator/settingskeys.h"

namespace {

// Read once: a run asks at every tick.
std::optional<int>& SpeedSetting() {
    static std::optional<int> rate;
    return rate;
}

bool Offered(int rate) {
    return std::find(CRunSpeed::kRates.begin(), CRunSpeed::kRates.end(), rate) != CRunSpeed::kRates.end();
}

}  // namespace

int CRunSpeed::StepsPerSecond() {
    std::optional<int>& rate = SpeedSetting();
    if (!rate) {
        // Text that is no number leaves this false, and full speed is used.
        bool isNumber = false;
        const int kept =
            QSettings().value(QLatin1String(SettingsKeys::kRunSpeed)).toString().toInt(&isNumber);
        rate = isNumber && Offered(kept) ? kept : 0;
    }
    return *rate;
}

void CRunSpeed::SetStepsPerSecond(int rate) {
    // A rate of 30, say, is not in kRates, so 0 is both cached and stored.
    if (!Offered(rate)) rate = 0;
    SpeedSetting() = rate;
    QSettings().setValue(QLatin1String(SettingsKeys::kRunSpeed), rate);
}

void CRunSpeed::Load() {
    SpeedSetting().reset();
}

QString CRunSpeed::RateText(int rate) {
    if (rate == 0) return QStringLiteral("Full Speed");
    return QStringLiteral("%1 %2/s").arg(rate).arg(rate == 1 ? QStringLiteral("step")
                                                             : QStringLiteral("steps"));
}
