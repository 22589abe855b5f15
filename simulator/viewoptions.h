// Display options that every view of every document shares, kept in the settings between sessions:
//   if (CViewOptions::HighlightChanges()) ...
#pragma once

#include <QColor>

#include "simulator/viewtheme.h"

class CViewOptions {
public:
    // View > Highlight Changes: the registers, flags and bytes that the last step or run changed are drawn
    // on a coloured ground; on unless the user switched it off.
    static bool HighlightChanges();
    static void SetHighlightChanges(bool on);
    // View > Follow During Runs: the views that stand still during a full-speed run show the machine
    // about ten times a second; off unless the user switched it on.
    static bool FollowDuringRuns();
    static void SetFollowDuringRuns(bool on);
    // The ground of a changed value.
    static QColor ChangedColour() { return CViewTheme::Colour(ColourRole::Changed); }
};
