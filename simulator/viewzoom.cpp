/*
 * Holds one zoom percentage for the views, read from the settings on first use and then served
 * from a static variable. Setting it updates both. Zooming and scaling go through Percent, so they
 * work from a listed step.
 */
#include "simulator/viewzoom.h"

#include <QSettings>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "simulator/settingskeys.h"

namespace {

std::optional<int>& KeptPercent() {
    static std::optional<int> percent;
    return percent;
}

// On a tie the earlier, smaller step wins: 85 is 5 from both 80 and 90 and gives 80.
int NearestStep(int percent) {
    return *std::min_element(
        std::begin(CViewZoom::kSteps), std::end(CViewZoom::kSteps),
        [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); });
}

}  // namespace

int CViewZoom::Percent() {
    std::optional<int>& kept = KeptPercent();
    if (!kept) {
        bool ok = false;
        const int stored = QSettings().value(QLatin1String(SettingsKeys::kZoom), 100).toInt(&ok);
        const bool isStep = std::find(std::begin(kSteps), std::end(kSteps), stored) != std::end(kSteps);
        kept = ok && isStep ? stored : 100;
    }
    return *kept;
}

void CViewZoom::SetPercent(int percent) {
    KeptPercent() = NearestStep(percent);
    QSettings().setValue(QLatin1String(SettingsKeys::kZoom), *KeptPercent());
}

void CViewZoom::ZoomIn() {
    // At 300 nothing lies above, so the zoom stays.
    const int* next = std::upper_bound(std::begin(kSteps), std::end(kSteps), Percent());
    if (next != std::end(kSteps)) SetPercent(*next);
}

void CViewZoom::ZoomOut() {
    const int* at = std::lower_bound(std::begin(kSteps), std::end(kSteps), Percent());
    if (at != std::begin(kSteps)) SetPercent(*(at - 1));
}

int CViewZoom::Scaled(int pixels) {
    const int percent = Percent();
    if (percent == 100) return pixels;
    // Adding 50 rounds to the nearest: 15 at 125 % is 1925 / 100 = 19.
    const int scaled = (pixels * percent + 50) / 100;
    return pixels > 0 ? std::max(1, scaled) : scaled;
}
