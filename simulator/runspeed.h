// How fast Run goes: full speed, or a set number of steps a second that lets the views follow every
// step. One speed for every document, kept in the settings between sessions (0 = full speed):
//   if (CRunSpeed::StepsPerSecond() == 0) ...  // full speed
//   CRunSpeed::SetStepsPerSecond(20);
#pragma once

#include <QString>
#include <array>

class CRunSpeed {
public:
    // The speeds offered, full speed (0) first.
    static constexpr std::array<int, 11> kRates = {0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

    // The speed in steps a second, 0 for full speed. Read from the settings at the first call after
    // Load; a kept value that is not one of kRates means full speed.
    static int StepsPerSecond();
    static void SetStepsPerSecond(int rate);
    // Reads the kept speed again (a new session).
    static void Load();
    // "Full Speed", "1 step/s", "20 steps/s".
    static QString RateText(int rate);
};
