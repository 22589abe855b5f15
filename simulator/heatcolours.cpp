#include "simulator/heatcolours.h"

#include <algorithm>
#include <cmath>

namespace {

// By HeatColour.
constexpr QRgb kColours[] = {
    qRgb(0xE8, 0xF0, 0xFF),  // Cold
    qRgb(0xE0, 0x20, 0x10),  // Hot
    qRgb(0x30, 0xA0, 0xFF),  // Reads
    qRgb(0xFF, 0x70, 0x20),  // Writes
    qRgb(0x18, 0x18, 0x20),  // Ground
    qRgb(0x60, 0xC0, 0x60),  // ExternalRam
    qRgb(0xC0, 0xC0, 0x40),  // Peripherals
    qRgb(0x40, 0xC0, 0xC0),  // InternalRam
    qRgb(0x90, 0x40, 0x40),  // Invalid
};

int Mix(int from, int to, double share) {
    return static_cast<int>(std::lround(from + (to - from) * share));
}

}  // namespace

QColor CHeatColours::Of(HeatColour colour) {
    return QColor(kColours[static_cast<int>(colour)]);
}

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
        return std::clamp(static_cast<int>(std::lround(g + (r - g) * readHeat + (w - g) * writeHeat)), 0,
                          255);
    };
    return QColor(channel(ground.red(), reads.red(), writes.red()),
                  channel(ground.green(), reads.green(), writes.green()),
                  channel(ground.blue(), reads.blue(), writes.blue()));
}
