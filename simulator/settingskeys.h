// Where the desktop program keeps its settings, and every key it reads or writes there. Users' settings
// are found by these texts, so a text changed here drops what every user kept under it.
#pragma once

namespace SettingsKeys {

// The settings location: organisation and application.
inline constexpr char kOrganization[] = "Local AppWizard-Generated Applications";
inline constexpr char kApplication[] = "Brontium";

// The recent files: "File1" (the newest) to "File4" in their group.
inline constexpr char kRecentGroup[] = "Recent File List";
inline constexpr char kRecentFile[] = "File%1";

// The workspace (workspace.h): in its group, "MainWindow/Geometry", "MainWindow/State",
// "Frames/<window>/Geometry", "Frames/<window>/State", "Order" and "Active".
inline constexpr char kWorkspaceGroup[] = "Workspace";
inline constexpr char kMainWindow[] = "MainWindow";
inline constexpr char kFrames[] = "Frames";
inline constexpr char kGeometry[] = "Geometry";
inline constexpr char kState[] = "State";
inline constexpr char kOrder[] = "Order";
inline constexpr char kActive[] = "Active";

// The start-up windows' names in the workspace, in the order of the start-up layout.
inline constexpr char kDisassemblyWindow[] = "Disassembly";
inline constexpr char kRamLedsWindow[] = "RamLeds";
inline constexpr char kRegistersWindow[] = "Registers";
inline constexpr char kPeripheralsWindow[] = "Peripherals";
inline constexpr char kExternalRamWindow[] = "ExternalRam";
inline constexpr char kInternalRamWindow[] = "InternalRam";
inline constexpr char kTraceWindow[] = "Trace";
// The start-up document's source window, kept beside them once a session has shown it.
inline constexpr char kSourceWindow[] = "Source";

// The source window's "Reload Changed Files".
inline constexpr char kReloadAutomatically[] = "Source/ReloadAutomatically";

// View > Highlight Changes (bool).
inline constexpr char kHighlightChanges[] = "View/HighlightChanges";
// The registers view's number format: "Hexadecimal", "Unsigned" or "Signed".
inline constexpr char kRegisterFormat[] = "View/RegisterFormat";
// A data view's word-wise display and ASCII column (bools), "%1" being the first address of its range
// in four hexadecimal digits.
inline constexpr char kDataWords[] = "View/Data%1/Words";
inline constexpr char kDataAscii[] = "View/Data%1/Ascii";

// View > Theme: "Light", "Dark" or "System".
inline constexpr char kTheme[] = "View/Theme";
// View > Zoom: the views' text and grid size in per cent of their own size.
inline constexpr char kZoom[] = "View/Zoom";

// Debug > Run Speed: steps a second, 0 for full speed.
inline constexpr char kRunSpeed[] = "Run/Speed";
// View > Follow During Runs (bool).
inline constexpr char kFollowViews[] = "Run/FollowViews";
// The main window's toolbars, where they are and whether they show (QMainWindow::saveState), in the
// workspace group.
inline constexpr char kToolbars[] = "Toolbars";

}  // namespace SettingsKeys
