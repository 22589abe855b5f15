// The colours of the profile's pictures, roles of the view theme (viewtheme.h): the heat bar of the
// disassembly and Source windows runs from Cold to Hot, the memory heat map draws reads and writes over its
// ground, and outlines the regions of the memory map.
//   painter.fillRect(bar, CHeatColours::Bar(CHeatColours::Heat(count, hottest)));
#pragma once

#include <QColor>
#include <cstdint>

enum class HeatColour {
    Cold,
    Hot,
    Reads,
    Writes,
    Ground,
    ExternalRam,
    Peripherals,
    InternalRam,
    Invalid,
};

class CHeatColours {
public:
    static QColor Of(HeatColour colour);
    // 0 (count 0) to 1 (the hottest): logarithmic and at least kLeastHeat for a count above 0, so that
    // a byte touched once still shows beside one touched millions of times.
    static constexpr double kLeastHeat = 0.3;
    static double Heat(int64_t count, int64_t hottest);
    // Between Cold and Hot.
    static QColor Bar(double heat);
    // A byte of the heat map: the ground, tinted by its reads and writes.
    static QColor Memory(double readHeat, double writeHeat);
};
