// View > Zoom In, Zoom Out and Actual Size: one factor by which every view scales its text, its row grid
// and what it draws (lamps, joystick, switches), kept in the settings as a percentage. At 100 % the
// views draw at their own sizes. Views take their sizes through Scaled and refit them in OnLookChanged.
//   m_lineHeight = CViewZoom::Scaled(15);
//   CViewZoom::ZoomIn();   // the caller tells the views
#pragma once

class CViewZoom {
public:
    // The kept percentage, one of the steps below (100 for a value that is not).
    static int Percent();
    // Keeps percent, moved to the nearest step.
    static void SetPercent(int percent);
    static void ZoomIn();
    static void ZoomOut();
    // pixels, a size at 100 %, at the present zoom (never below 1 for a positive size).
    static int Scaled(int pixels);

    static constexpr int kSteps[] = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
};
