/*
 * Turns profile counts into colours in two steps: a count is scaled to a heat between 0 and 1,
 * then the heat blends colours looked up in the view theme. Each call asks the theme again, so no
 * colour is kept here between calls.
 */
#include "simulator/heatcolours.h"

#include <algorithm>
#include <cmath>

#include "simulator/viewtheme.h"

namespace {

// By HeatColour: the theme's roles, so that a dark theme has dark counterparts.
constexpr ColourRole kRoles[] = {
    ColourRole::HeatCold,        ColourRole::HeatHot,         ColourRole::HeatReads,
    ColourRole::HeatWrites,      ColourRole::HeatGround,      ColourRole::HeatExternalRam,
    ColourRole::HeatPeripherals, ColourRole::HeatInternalRam, ColourRole::HeatInvalid,
};

int Mix(int from, int to, double share) {
    return static_cast<int>(std::lround(from + (to - from) * share));
}

}  // namespace

QColor CHeatColours::Of(HeatColour colour) {
    return CViewTheme::Colour(kRoles[static_cast<int>(colour)]);
}

// The logarithm spreads small counts out: with hottest 1000000, a count of 1000 has a share of
// about 0.5 and a heat of 0.3 + 0.7 * 0.5 = 0.65. A count above hottest is capped at 1.
double CHeatColours::Heat(int64_t count, int64_t hottest) {
    if (count <= 0 || hottest <= 0) return 0.0;
    const double share = std::log1p(static_cast<double>(count)) / std::log1p(static_cast<double>(hottest));
    return std::min(1.0, kLeastHeat + (1.0 - kLeastHeat) * share);
}

QColor CHeatColours::Bar(double heat) {
    const QColor cold = Of(HeatColour::Cold);
    const QColor hot = Of(HeatColour::Hot);
    return QColor(Mix(cold.red(), hot.red(), heat), Mix(cold.green(), hot.green(), heat),
                  Mix(cold.blue(), hot.blue(), heat));
}

QColor CHeatColours::Memory(double readHeat, double writeHeat) {
    const QColor ground = Of(HeatColour::Ground);
    const QColor reads = Of(HeatColour::Reads);
    const QColor writes = Of(HeatColour::Writes);
    // Each kind adds its own colour by its heat, so a byte both read and written shows both.
    auto channel = [&](int g, int r, int w) {
        // Both tints can add up past a channel's range: ground 20 with reads and writes at 200 and
        // both heats 1 gives 380, clamped to 255.
        return std::clamp(static_cast<int>(std::lround(g + (r - g) * readHeat + (w - g) * writeHeat)), 0,
                          255);
    };
    return QColor(channel(ground.red(), reads.red(), writes.red()),
                  channel(ground.green(), reads.green(), writes.green()),
                  channel(ground.blue(), reads.blue(), writes.blue()));
}
