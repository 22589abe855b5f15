// The program's colours: View > Theme picks Light (the views' own look), Dark, or System (the desktop's
// palette, with the dark view colours when that palette is dark). Every colour a painted view uses is a
// role in one table (viewtheme.cpp) with its light and dark value; a new view adds its rows there.
//   painter.fillRect(rect, CViewTheme::Colour(ColourRole::ViewGround));
//   CViewTheme::Set(Theme::Dark);   // kept in the settings; the caller repaints the views
#pragma once

#include <QColor>

enum class Theme { Light, Dark, System };

enum class ColourRole {
    // The ground and text of every painted view.
    ViewGround,
    ViewText,
    // The program's names beside addresses.
    Label,
    // The disassembly's program-counter arrow and breakpoint disc.
    PcArrow,
    Breakpoint,
    // A clear flag's letter (a set one is drawn in ViewText).
    FlagClear,
    // The ground of a value the last step or run changed.
    Changed,
    // Check boxes, radio buttons, joystick circles: their ground and the mark of the chosen one.
    ControlGround,
    ControlMark,
    // The keyboard focus around a painted control.
    FocusFrame,
    // The RAM lamps: lit, unlit, the rim of each lamp, the grid and the outline of a byte just written.
    LampOn,
    LampOff,
    LampRim,
    LampGrid,
    LampWritten,
    // The Breakpoints window's row of the entry that stopped the run.
    StoppedRow,
    // The Source window: margin, its line numbers, breakpoint disc, error mark and the PC and error lines.
    SourceMargin,
    SourceLineNumber,
    SourceBreakpoint,
    SourceErrorMark,
    SourcePcLine,
    SourceErrorLine,
    // The source's syntax colours.
    SyntaxMnemonic,
    SyntaxRegister,
    SyntaxNumber,
    SyntaxLabel,
    SyntaxComment,
    // The profile's pictures: the heat bar from cold to hot; the heat map's reads, writes and ground, and
    // its marks of the memory map's regions.
    HeatCold,
    HeatHot,
    HeatReads,
    HeatWrites,
    HeatGround,
    HeatExternalRam,
    HeatPeripherals,
    HeatInternalRam,
    HeatInvalid,
};

class CViewTheme {
public:
    // The kept choice; an unknown value in the settings means Light.
    static Theme Current();
    // Keeps the choice and applies it to the application's palette.
    static void Set(Theme theme);
    // Applies the kept choice to the application's palette (at start-up).
    static void Apply();
    // True while the views use their dark colours.
    static bool IsDark();
    static QColor Colour(ColourRole role);
    // While one lives, Colour gives the light colours whatever the theme: paper is white.
    class LightForPrinting {
    public:
        LightForPrinting();
        ~LightForPrinting();
        LightForPrinting(const LightForPrinting&) = delete;
        LightForPrinting& operator=(const LightForPrinting&) = delete;

    private:
        bool m_wasDark;
    };
    // The settings text of a theme, and the theme of a settings text (Light for an unknown one).
    static const char* Name(Theme theme);
    static Theme FromName(const QString& name);
};
