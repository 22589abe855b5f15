/*
 * Holds the colour table of the painted views and switches the application between its light and
 * dark look. The choice is read from the settings once and then kept in a single ThemeState, along
 * with the desktop's palette and the dark flag. Set stores a new choice and calls Apply, which
 * installs the matching palette and works out the flag; Colour looks only at that flag, not at the
 * theme. Apply therefore has to run at start-up before a kept dark theme shows in the views.
 */
#include "simulator/viewtheme.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <iterator>
#include <optional>

#include "simulator/settingskeys.h"

namespace {

struct RoleColours {
    ColourRole role;
    QRgb light;
    QRgb dark;
};

// Light is the views' own look; each dark colour keeps its light counterpart's meaning on a dark ground.
constexpr RoleColours kColours[] = {
    {ColourRole::ViewGround, qRgb(255, 255, 255), qRgb(30, 30, 30)},
    {ColourRole::ViewText, qRgb(0, 0, 0), qRgb(220, 220, 220)},
    {ColourRole::Label, qRgb(0, 0, 160), qRgb(120, 170, 255)},
    {ColourRole::PcArrow, qRgb(0, 192, 0), qRgb(60, 220, 60)},
    {ColourRole::Breakpoint, qRgb(192, 0, 0), qRgb(230, 50, 50)},
    {ColourRole::FlagClear, qRgb(0x40, 0x40, 0x40), qRgb(150, 150, 150)},
    {ColourRole::Changed, qRgb(255, 230, 120), qRgb(110, 90, 20)},
    {ColourRole::ControlGround, qRgb(255, 255, 255), qRgb(50, 50, 50)},
    {ColourRole::ControlMark, qRgb(0, 0, 0), qRgb(230, 230, 230)},
    {ColourRole::FocusFrame, qRgb(0, 0, 160), qRgb(120, 170, 255)},
    {ColourRole::LampOn, qRgb(255, 0, 0), qRgb(255, 60, 60)},
    {ColourRole::LampOff, qRgb(192, 192, 192), qRgb(70, 70, 70)},
    {ColourRole::LampRim, qRgb(255, 255, 255), qRgb(30, 30, 30)},
    {ColourRole::LampGrid, qRgb(0, 0, 0), qRgb(160, 160, 160)},
    {ColourRole::LampWritten, qRgb(255, 160, 0), qRgb(255, 180, 40)},
    {ColourRole::StoppedRow, qRgb(255, 236, 150), qRgb(100, 85, 20)},
    {ColourRole::SourceMargin, qRgb(240, 240, 240), qRgb(45, 45, 45)},
    {ColourRole::SourceLineNumber, qRgb(128, 128, 128), qRgb(140, 140, 140)},
    {ColourRole::SourceBreakpoint, qRgb(192, 0, 0), qRgb(230, 50, 50)},
    {ColourRole::SourceErrorMark, qRgb(230, 60, 60), qRgb(240, 80, 80)},
    {ColourRole::SourcePcLine, qRgb(200, 255, 200), qRgb(30, 80, 30)},
    {ColourRole::SourceErrorLine, qRgb(255, 220, 220), qRgb(90, 30, 30)},
    {ColourRole::SyntaxMnemonic, qRgb(0, 0, 160), qRgb(120, 170, 255)},
    {ColourRole::SyntaxRegister, qRgb(128, 0, 128), qRgb(210, 130, 230)},
    {ColourRole::SyntaxNumber, qRgb(0, 128, 128), qRgb(80, 200, 200)},
    {ColourRole::SyntaxLabel, qRgb(160, 80, 0), qRgb(230, 160, 80)},
    {ColourRole::SyntaxComment, qRgb(0, 128, 0), qRgb(110, 190, 110)},
    {ColourRole::HeatCold, qRgb(0xE8, 0xF0, 0xFF), qRgb(0x28, 0x30, 0x40)},
    {ColourRole::HeatHot, qRgb(0xE0, 0x20, 0x10), qRgb(0xFF, 0x50, 0x30)},
    {ColourRole::HeatReads, qRgb(0x30, 0xA0, 0xFF), qRgb(0x30, 0xA0, 0xFF)},
    {ColourRole::HeatWrites, qRgb(0xFF, 0x70, 0x20), qRgb(0xFF, 0x70, 0x20)},
    {ColourRole::HeatGround, qRgb(0x18, 0x18, 0x20), qRgb(0x10, 0x10, 0x14)},
    {ColourRole::HeatExternalRam, qRgb(0x60, 0xC0, 0x60), qRgb(0x60, 0xC0, 0x60)},
    {ColourRole::HeatPeripherals, qRgb(0xC0, 0xC0, 0x40), qRgb(0xC0, 0xC0, 0x40)},
    {ColourRole::HeatInternalRam, qRgb(0x40, 0xC0, 0xC0), qRgb(0x40, 0xC0, 0xC0)},
    {ColourRole::HeatInvalid, qRgb(0x90, 0x40, 0x40), qRgb(0xB0, 0x50, 0x50)},
};

// Colour uses a role's number as the row index, so row i must hold role i. Checked at compile
// time: two swapped rows stop the build instead of showing wrong colours.
constexpr bool RolesInOrder() {
    for (int i = 0; i < int(std::size(kColours)); ++i) {
        if (static_cast<int>(kColours[i].role) != i) return false;
    }
    return true;
}
static_assert(RolesInOrder(), "kColours lists every role once, in the order of ColourRole");

// In the order of Theme, since Name and FromName convert by index. These are also the texts kept
// in the settings, so after renaming one, a choice stored under the old text reads as Light.
constexpr const char* kThemeNames[] = {"Light", "Dark", "System"};

// What the static methods of CViewTheme share. Both optionals start empty, which marks the choice
// as not yet read and the desktop palette as not yet taken.
struct ThemeState {
    std::optional<Theme> theme;
    // The desktop's own palette, taken before the program first changes it.
    std::optional<QPalette> desktopPalette;
    // The one thing Colour goes by. Apply sets it, and LightForPrinting clears it for a while
    // without touching the theme or the palette.
    bool dark = false;
};

ThemeState& State() {
    static ThemeState state;
    return state;
}

// Builds the palette for the standard widgets; the painted views take their colours from kColours
// instead. The window, base and text greys equal the dark SourceMargin, ViewGround and ViewText,
// so changing one side alone makes widgets and views differ.
QPalette DarkPalette() {
    QPalette palette;
    const QColor window(45, 45, 45), base(30, 30, 30), text(220, 220, 220), disabled(120, 120, 120);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(255, 90, 90));
    palette.setColor(QPalette::Light, QColor(70, 70, 70));
    palette.setColor(QPalette::Midlight, QColor(60, 60, 60));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(20, 20, 20));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    palette.setColor(QPalette::Highlight, QColor(50, 100, 170));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Link, QColor(120, 170, 255));
    palette.setColor(QPalette::LinkVisited, QColor(190, 140, 255));
    // Has to follow the calls above: setColor without a group sets the role for every group,
    // Disabled included, and would overwrite these greyed texts.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

}  // namespace

const char* CViewTheme::Name(Theme theme) {
    return kThemeNames[static_cast<int>(theme)];
}

Theme CViewTheme::FromName(const QString& name) {
    // The match is exact, so "dark" in lower case isn't found and gives Light, as does the empty
    // text of a setting that was never stored.
    for (int i = 0; i < int(std::size(kThemeNames)); ++i) {
        if (name == QLatin1String(kThemeNames[i])) return static_cast<Theme>(i);
    }
    return Theme::Light;
}

Theme CViewTheme::Current() {
    ThemeState& state = State();
    // Read on first use only; afterwards the kept value answers, and Set replaces it.
    if (!state.theme)
        state.theme = FromName(QSettings().value(QLatin1String(SettingsKeys::kTheme)).toString());
    return *state.theme;
}

void CViewTheme::Set(Theme theme) {
    // The new theme must be in the state before Apply runs, because Apply gets it through Current.
    State().theme = theme;
    QSettings().setValue(QLatin1String(SettingsKeys::kTheme), QLatin1String(Name(theme)));
    Apply();
}

void CViewTheme::Apply() {
    ThemeState& state = State();
    // Taken on the first call only. By a later call the application may already wear DarkPalette,
    // and taking that as the desktop's would leave no way back to the light look.
    if (!state.desktopPalette) state.desktopPalette = QApplication::palette();
    const Theme theme = Current();
    if (theme == Theme::Dark) {
        QApplication::setPalette(DarkPalette());
        state.dark = true;
        return;
    }
    // Light and System both bring back the desktop's palette and differ only in the flag below.
    // Under System a window grey of 45 has lightness 45, below 128, and turns the dark view
    // colours on, while a grey of 240 leaves them off; under Light they stay off even on a dark
    // desktop.
    QApplication::setPalette(*state.desktopPalette);
    // The desktop tells its scheme through its palette: a dark window ground means a dark scheme.
    state.dark = theme == Theme::System && state.desktopPalette->color(QPalette::Window).lightness() < 128;
}

bool CViewTheme::IsDark() {
    return State().dark;
}

// Remembers the flag and clears it, so code that asks Colour while printing needs no special case.
// The application's palette stays as it is.
CViewTheme::LightForPrinting::LightForPrinting() : m_wasDark(State().dark) {
    State().dark = false;
}

CViewTheme::LightForPrinting::~LightForPrinting() {
    // Puts back the remembered flag rather than setting it to true, so a light theme stays light.
    // Nested objects work too: the inner one saves and restores false, and the outer one brings
    // back the original.
    State().dark = m_wasDark;
}

QColor CViewTheme::Colour(ColourRole role) {
    // Indexes without a search, relying on the row order that RolesInOrder checks.
    const RoleColours& colours = kColours[static_cast<int>(role)];
    return QColor(IsDark() ? colours.dark : colours.light);
}
