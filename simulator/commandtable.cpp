// A new command is one line in kCommands (with its number in Command) and one item in a menu below; its
// handler acts on a part of the application or on the active document.
#include "simulator/commandtable.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "simulator/aboutdlg.h"
#include "simulator/brontium.h"
#include "simulator/brontiumdoc.h"
#include "simulator/brontiumview.h"
#include "simulator/debugtoolbar.h"
#include "simulator/documentmanager.h"
#include "simulator/framelayout.h"
#include "simulator/helpwindow.h"
#include "simulator/mainfrm.h"
#include "simulator/runspeed.h"
#include "simulator/sharedprinter.h"
#include "simulator/shortcutsdialog.h"
#include "simulator/sourceview.h"
#include "simulator/startuplayout.h"
#include "simulator/traceexport.h"
#include "simulator/viewoptions.h"
#include "simulator/viewtheme.h"
#include "simulator/viewzoom.h"
#include "simulator/workspace.h"

namespace {

// When a command is enabled. Every handler checks its rule as well, so a key that arrives before the menus
// have caught up with the running state still does nothing.
enum class EnabledWhen {
    // Needs no document, view or machine state: UpdateCommandStates leaves such commands enabled.
    Always,
    DocumentActive,
    PrintableViewActive,
    // Asks the application for its start-up document, whichever document is active.
    StartupDocument,
    // The active document has a source window; the active view is it.
    SourceWindowOpen,
    SourceViewActive,
    // The source window is active and its cursor's line holds an instruction to run to.
    CanRunToCursor,
    // The values from here on put the question to the active document's method of the same name
    // and are false without a document.
    CanRun,
    CanStep,
    CanStepBack,
    CanHalt,
    CanReset,
};

// One row of kCommands. The table is a compile-time constant, so a handler is a plain function or
// a lambda that captures nothing; whatever it works on it gets from the application passed in.
struct CommandEntry {
    Command command;
    // An ampersand marks the letter Qt underlines as the item's mnemonic; KeyList takes it out
    // again.
    const char* text;
    // Shown after a tab in the menu item and bound as its shortcut; empty for none.
    const char* key;
    // The message pane's text while the item is highlighted.
    const char* prompt;
    EnabledWhen enabledWhen;
    void (*handler)(CBrontiumApp& app);
};

// Turns a document method without arguments into a function of the type CommandEntry::handler
// wants. The method is a template argument, so each one yields a function of its own and nothing
// has to be captured. Without an active document the command does nothing.
template <void (CBrontiumDoc::*handler)()>
void OnActiveDocument(CBrontiumApp& app) {
    if (CBrontiumDoc* doc = app.ActiveDocument()) (doc->*handler)();
}

// The window is a template argument for the same reason: several rows share this code, yet each
// has a plain function as its handler.
template <StartupWindow window>
void OpenStartupWindow(CBrontiumApp& app) {
    app.Layout().OpenWindow(window);
}

void OnPrint(CBrontiumApp& app) {
    CBrontiumView* view = app.ActiveView();
    // Asked again here because the enabled state dates from the last UpdateCommandStates, and
    // another view may have become active since.
    if (view && view->CanPrint()) view->Print();
}

void OnPrintSetup(CBrontiumApp& app) {
    // The dialog writes accepted settings straight into the shared printer, so the result of exec
    // needs no handling.
    QPageSetupDialog dialog(&SharedPrinter(), app.MainFrame());
    dialog.exec();
}

void OnHighlightChanges(CBrontiumApp& app) {
    CViewOptions::SetHighlightChanges(!CViewOptions::HighlightChanges());
    // Every window of every document draws its values again, with or without their changed ground.
    for (QMdiSubWindow* frame : app.MainFrame()->MdiArea()->subWindowList()) {
        // findChildren descends through all levels, so widgets nested inside a view are reached
        // too. update only queues a paint event, and several calls before the next paint are
        // merged into one.
        for (QWidget* widget : frame->findChildren<QWidget*>()) widget->update();
    }
}

// The choice is kept at once, not only with the workspace when the main window closes.
void OnShowToolbar(CBrontiumApp& app) {
    // isHidden is true only for a toolbar that is itself hidden, whereas isVisible would also be
    // false while the main window is not showing. Its value is therefore the new visibility: a
    // hidden bar gives true and is shown, a shown one gives false and is hidden.
    app.DebugToolBar()->setVisible(app.DebugToolBar()->isHidden());
    // Comes after the switch, so that the new state is the one stored.
    SaveToolbars(*app.MainFrame());
}

// Every view takes the new theme or zoom and draws again.
void TellLookChanged(CBrontiumApp& app) {
    for (QMdiSubWindow* frame : app.MainFrame()->MdiArea()->subWindowList()) {
        for (QWidget* widget : frame->findChildren<QWidget*>()) {
            // CBrontiumView is a base beside QWidget, as in CCallStackView, so the cast crosses
            // over at run time and gives null for ordinary child widgets, which are just
            // repainted. A view hears of the change before its queued repaint is carried out.
            if (auto* view = dynamic_cast<CBrontiumView*>(widget)) view->OnLookChanged();
            widget->update();
        }
    }
}

template <Theme theme>
void OnTheme(CBrontiumApp& app) {
    // Set before the views are told: OnLookChanged has no argument, so a view can only look up the
    // theme that is current by then.
    CViewTheme::Set(theme);
    TellLookChanged(app);
}

template <void (*zoom)()>
void OnZoom(CBrontiumApp& app) {
    // The zoom has to change first for the same reason.
    zoom();
    TellLookChanged(app);
}

// Gives SetPercent(100) the form without arguments that OnZoom takes as its template argument.
void ZoomToActualSize() {
    CViewZoom::SetPercent(100);
}

void OnManual(CBrontiumApp& app) {
    const CBrontiumView* view = app.ActiveView();
    // With no active view the topic is an empty string, so the command works with no window open
    // as well.
    app.Manual().ShowTopic(view ? view->HelpTopic() : QString());
}

void OnKeyboardShortcuts(CBrontiumApp& app) {
    // The list comes from kCommands, so a key changed there shows up in the dialog without further
    // work. exec returns only when the dialog is closed, which is why it can live on the stack.
    CShortcutsDialog dialog(CCommandTable::KeyList(), app.MainFrame());
    dialog.exec();
}

void OnAbout(CBrontiumApp& app) {
    CAboutDlg about(app.MainFrame());
    about.exec();
}

using enum EnabledWhen;
using App = CBrontiumApp;

// Command, menu text, key, prompt, enabled when, handler; in the order the actions are made.
constexpr CommandEntry kCommands[] = {
    {Command::FileNew, "&New", "Ctrl+N", "Create a new document", Always,
     [](App& app) { app.Documents().OnFileNew(); }},
    {Command::FileOpen, "&Open...", "Ctrl+O", "Open an existing document", Always,
     [](App& app) { app.Documents().OnFileOpen(); }},
    {Command::FileSave, "&Save", "Ctrl+S", "", DocumentActive,
     [](App& app) { app.Documents().OnFileSave(); }},
    {Command::FilePrintSetup, "P&rint Setup...", "", "Change the printer and printing options", Always,
     OnPrintSetup},
    {Command::FilePrint, "&Print...", "Ctrl+P", "", PrintableViewActive, OnPrint},
    {Command::FileClose, "&Close", "", "Close the active document", DocumentActive,
     [](App& app) { app.Documents().OnFileClose(); }},
    {Command::Exit, "E&xit", "", "Quit the application; prompts to save documents", Always,
     [](App& app) { app.MainFrame()->close(); }},
    {Command::About, "&About Brontium...", "", "Display program information, version number and copyright",
     Always, OnAbout},
    {Command::Load, "&Load", "", "", StartupDocument, [](App& app) { app.Documents().OnLoad(); }},
    {Command::SaveSource, "Save Source", "", "Save the program's assembly source", SourceWindowOpen,
     [](App& app) { app.Documents().OnSaveSource(); }},
    {Command::SaveSourceAs, "Save Source As...", "Ctrl+Shift+S",
     "Save the program's assembly source under another name", SourceWindowOpen,
     [](App& app) { app.Documents().OnSaveSourceAs(); }},
    {Command::SaveMemoryImage, "Save Memory Image...", "", "Save the whole memory as an Intel HEX file",
     DocumentActive, [](App& app) { app.Documents().OnSaveMemoryImage(); }},
    {Command::SaveMachineState, "Save Machine State...", "",
     "Save the whole machine (memory, registers, trace, breakpoints) to a machine-state file", DocumentActive,
     [](App& app) { app.Documents().OnSaveMachineState(); }},
    {Command::OpenMachineState, "Open Machine State...", "", "Continue from a saved machine-state file",
     StartupDocument, [](App& app) { app.Documents().OnOpenMachineState(); }},

    {Command::Run, "Run", "F5", "", CanRun, OnActiveDocument<&CBrontiumDoc::OnRun>},
    {Command::Step, "Step", "F10", "", CanStep, OnActiveDocument<&CBrontiumDoc::OnStep>},
    {Command::StepOver, "Step Over", "F8", "Step; a subroutine call or trap runs until it returns", CanStep,
     OnActiveDocument<&CBrontiumDoc::OnStepOver>},
    {Command::StepOut, "Step Out", "Shift+F8", "Run until the current subroutine returns", CanRun,
     [](App& app) { app.Documents().OnStepOut(); }},
    {Command::RunToCursor, "Run to Cursor", "F4",
     "Run until the program reaches the source window's cursor line", CanRunToCursor,
     [](App& app) { app.Documents().OnRunToCursor(); }},
    {Command::Halt, "Halt", "Shift+F5", "", CanHalt, OnActiveDocument<&CBrontiumDoc::OnHalt>},
    {Command::StepBack, "Step Back", "Ctrl+F10", "Undo the last step", CanStepBack,
     OnActiveDocument<&CBrontiumDoc::OnStepBack>},
    {Command::RunBack, "Run Back", "Ctrl+F5",
     "Go back to the previous breakpoint or the start of the history", CanStepBack,
     OnActiveDocument<&CBrontiumDoc::OnRunBack>},
    {Command::Reset, "Reset", "", "", CanReset, OnActiveDocument<&CBrontiumDoc::OnReset>},
    {Command::StatsReset, "Stats Reset", "", "", DocumentActive,
     OnActiveDocument<&CBrontiumDoc::OnStatsReset>},
    {Command::StatsSave, "Stats Save...", "", "", DocumentActive,
     [](App& app) {
         // OnStatsSave also takes the main frame, so it does not fit OnActiveDocument and the
         // check for a document is made here.
         if (CBrontiumDoc* doc = app.ActiveDocument()) doc->OnStatsSave(app.MainFrame());
     }},
    {Command::Profile, "Profile", "",
     "Count the cycles of each instruction and the reads and writes of each byte while the program runs",
     DocumentActive, OnActiveDocument<&CBrontiumDoc::OnProfile>},
    {Command::Breakpoints, "Breakpoints...", "Ctrl+B",
     "List, add and edit the breakpoints, watchpoints and conditional breakpoints", DocumentActive,
     [](App& app) { app.Documents().OnBreakpoints(); }},
    {Command::CallStack, "Call Stack", "", "List the subroutine calls the program is in, innermost first",
     DocumentActive, [](App& app) { app.Documents().OnCallStack(); }},
    {Command::ToggleBreakpoint, "Toggle Breakpoint", "F9",
     "Set or remove the breakpoint on the source window's cursor line", SourceViewActive,
     [](App& app) { app.Documents().OnToggleBreakpoint(); }},
    {Command::ClearBreakpoints, "Clear All Breakpoints", "Ctrl+Shift+F9",
     "Remove every breakpoint, watchpoint and conditional breakpoint", DocumentActive,
     OnActiveDocument<&CBrontiumDoc::OnClearBreakpoints>},
    {Command::AssembleAndLoad, "Assemble and Load", "F7",
     "Assemble the source window's text and load it into the machine", SourceWindowOpen,
     [](App& app) { app.Documents().OnAssembleAndLoad(); }},
    {Command::CopyTrace, "Copy Trace", "", "Copy every entry of the trace log to the clipboard as text",
     DocumentActive,
     [](App& app) {
         if (CBrontiumDoc* doc = app.ActiveDocument()) CopyTrace(*doc);
     }},
    {Command::SaveTrace, "Save Trace...", "", "Write every entry of the trace log to a text file",
     DocumentActive,
     [](App& app) {
         if (CBrontiumDoc* doc = app.ActiveDocument()) SaveTrace(*doc, app.MainFrame());
     }},

    {Command::HighlightChanges, "Highlight Changes", "",
     "Show the registers, flags and bytes that the last step or run changed on a coloured ground", Always,
     OnHighlightChanges},
    {Command::FollowDuringRuns, "Follow During Runs", "",
     "Show the machine in every window about ten times a second while it runs at full speed", Always,
     [](App&) { CViewOptions::SetFollowDuringRuns(!CViewOptions::FollowDuringRuns()); }},
    {Command::ShowToolbar, "Toolbar", "", "Show or hide the Debug toolbar", Always, OnShowToolbar},
    {Command::ThemeLight, "Light", "", "Show the windows in their light colours", Always,
     OnTheme<Theme::Light>},
    {Command::ThemeDark, "Dark", "", "Show the windows in dark colours", Always, OnTheme<Theme::Dark>},
    {Command::ThemeSystem, "System", "", "Follow the desktop's colour scheme", Always,
     OnTheme<Theme::System>},
    {Command::ZoomIn, "Zoom In", "Ctrl++", "Make the text and drawings of every window larger", Always,
     OnZoom<&CViewZoom::ZoomIn>},
    {Command::ZoomOut, "Zoom Out", "Ctrl+-", "Make the text and drawings of every window smaller", Always,
     OnZoom<&CViewZoom::ZoomOut>},
    {Command::ActualSize, "Actual Size", "Ctrl+0",
     "Show the text and drawings of every window at their own size", Always, OnZoom<&ZoomToActualSize>},
    {Command::HelpManual, "&Manual", "F1", "Open the manual at the page of the active window", Always,
     OnManual},
    {Command::KeyboardShortcuts, "&Keyboard Shortcuts", "", "List every command's key", Always,
     OnKeyboardShortcuts},

    {Command::NewDisassembly, "New Disassembly", "", "", StartupDocument,
     OpenStartupWindow<StartupWindow::Disassembly>},
    {Command::NewIntRam, "New Int Ram", "", "", StartupDocument,
     OpenStartupWindow<StartupWindow::InternalRam>},
    {Command::NewExtRam, "New Ext RAM", "", "", StartupDocument,
     OpenStartupWindow<StartupWindow::ExternalRam>},
    {Command::NewLeds, "New LEDs", "", "", StartupDocument, OpenStartupWindow<StartupWindow::RamLeds>},
    {Command::NewTrace, "New Trace", "", "", StartupDocument, OpenStartupWindow<StartupWindow::Trace>},
    {Command::NewSource, "Source", "", "Show the program's assembly source", StartupDocument,
     [](App& app) { app.Documents().OnNewSource(); }},
    {Command::ProfileWindow, "Profile", "", "List the routines or lines by the cycles they took",
     DocumentActive, [](App& app) { app.Documents().OnProfileWindow(); }},
    {Command::MemoryHeatMap, "Memory Heat Map", "", "Show the reads and writes of every byte as a picture",
     DocumentActive, [](App& app) { app.Documents().OnMemoryHeatMap(); }},
    {Command::WindowCascade, "&Cascade", "", "Arrange windows so they overlap", Always,
     [](App& app) { CascadeFrames(*app.MainFrame()->MdiArea()); }},
    {Command::WindowTile, "&Tile", "", "Arrange windows as non-overlapping tiles", Always,
     [](App& app) { app.MainFrame()->MdiArea()->tileSubWindows(); }},
    {Command::WindowArrange, "&Arrange Icons", "", "Arrange icons at the bottom of the window", Always,
     [](App& app) { ArrangeMinimizedFrames(*app.MainFrame()->MdiArea()); }},
    {Command::WindowResetLayout, "Reset Layout", "",
     "Put the start-up windows back where the program first shows them", StartupDocument,
     [](App& app) { app.Layout().Reset(); }},
};

// Commands whose key a window binds itself: the menu shows the key, and the command's action does not
// bind it a second time.
constexpr Command kKeysOfWindows[] = {Command::AssembleAndLoad};

// Further keys of a command, beside the one its menu item shows: Ctrl+= is Ctrl++ without Shift.
struct ExtraKey {
    // A command named here needs a key in kCommands as well: CreateActions replaces the action's
    // shortcuts by that key followed by this one.
    Command command;
    const char* key;
};
constexpr ExtraKey kExtraKeys[] = {{Command::ZoomIn, "Ctrl+="}};

// Commands that switch an option on and off: their items carry a check mark showing it.
struct CheckedCommand {
    Command command;
    // Reads the setting where it is kept, not the item's own check mark. It is first called while
    // the actions are being made, so it has to cope with parts that do not exist yet, as the
    // toolbar's row does.
    bool (*isOn)(const CBrontiumApp& app);
};
constexpr CheckedCommand kCheckedCommands[] = {
    {Command::HighlightChanges, [](const CBrontiumApp&) { return CViewOptions::HighlightChanges(); }},
    {Command::FollowDuringRuns, [](const CBrontiumApp&) { return CViewOptions::FollowDuringRuns(); }},
    {Command::ShowToolbar,
     [](const CBrontiumApp& app) { return app.DebugToolBar() && !app.DebugToolBar()->isHidden(); }},
    {Command::Profile,
     [](const CBrontiumApp& app) {
         // Profiling is a state of each document's machine, so the mark can change when another
         // document becomes active; with none it is off.
         const CBrontiumDoc* doc = app.ActiveDocument();
         return doc && doc->Machine().Profiling();
     }},
    {Command::ThemeLight, [](const CBrontiumApp&) { return CViewTheme::Current() == Theme::Light; }},
    {Command::ThemeDark, [](const CBrontiumApp&) { return CViewTheme::Current() == Theme::Dark; }},
    {Command::ThemeSystem, [](const CBrontiumApp&) { return CViewTheme::Current() == Theme::System; }},
};

// A menu item: a command, a separator, the recent files, or the Run Speed or Theme submenu.
struct MenuItem {
    // One RecentFiles item stands for as many menu items as BuildMenus is given actions; the two
    // submenus are likewise filled there.
    enum class Kind { Command, Separator, RecentFiles, RunSpeed, Theme };
    // Not explicit, so that the menu lists below can mix bare commands with kSeparator and the
    // other constants.
    constexpr MenuItem(Command command) : kind(Kind::Command), command(command) {}
    // command gets a zero value here and means nothing: BuildMenus reads it only for
    // Kind::Command.
    constexpr explicit MenuItem(Kind kind) : kind(kind), command() {}

    Kind kind;
    Command command;
};

constexpr MenuItem kSeparator(MenuItem::Kind::Separator);
constexpr MenuItem kRecentFiles(MenuItem::Kind::RecentFiles);
constexpr MenuItem kRunSpeed(MenuItem::Kind::RunSpeed);
constexpr MenuItem kTheme(MenuItem::Kind::Theme);
// The items of the Theme submenu.
constexpr Command kThemeCommands[] = {Command::ThemeLight, Command::ThemeDark, Command::ThemeSystem};

// Has to stay an aggregate. Brace initialisation then keeps the array behind items alive as long
// as the static table it stands in; a constructor taking the list would leave items pointing to an
// array that is gone once the constructor has finished.
struct MenuEntry {
    const char* title;
    std::initializer_list<MenuItem> items;
    // The Window menu lists the child frames below its commands.
    bool listsFrames = false;
};

// The menu bar with no document open.
constexpr MenuEntry kNoDocumentMenus[] = {
    {"&File",
     {Command::FileNew, Command::FileOpen, kSeparator, Command::FilePrintSetup, kSeparator, kRecentFiles,
      kSeparator, Command::FileClose, Command::Exit}},
    {"&Help", {Command::HelpManual, Command::KeyboardShortcuts, kSeparator, Command::About}},
};

// The menu bar with a document open.
constexpr MenuEntry kDocumentMenus[] = {
    {"&File",
     {Command::Load, Command::FileOpen, Command::OpenMachineState, kSeparator, Command::SaveSource,
      Command::SaveSourceAs, Command::SaveMemoryImage, Command::SaveMachineState, Command::SaveTrace,
      kSeparator, kRecentFiles, kSeparator, Command::Exit}},
    // One line for each group between separators.
    // clang-format off
    {"&Debug",
     {Command::Run, Command::Step, Command::Halt, kRunSpeed, kSeparator,
      Command::StepOver, Command::StepOut, Command::RunToCursor, kSeparator,
      Command::StepBack, Command::RunBack, kSeparator,
      Command::Reset, kSeparator,
      Command::StatsReset, Command::StatsSave, Command::Profile, kSeparator,
      Command::Breakpoints, Command::ToggleBreakpoint, Command::ClearBreakpoints, Command::CallStack, kSeparator,
      Command::CopyTrace, kSeparator,
      Command::AssembleAndLoad}},
    // clang-format on
    {"&View",
     {Command::ShowToolbar, Command::HighlightChanges, Command::FollowDuringRuns, kSeparator, kTheme,
      Command::ZoomIn, Command::ZoomOut, Command::ActualSize}},
    {"&Window",
     {Command::NewDisassembly, Command::NewIntRam, Command::NewExtRam, Command::NewLeds, Command::NewTrace,
      Command::NewSource, Command::ProfileWindow, Command::MemoryHeatMap, kSeparator, Command::WindowCascade,
      Command::WindowTile, Command::WindowArrange, Command::WindowResetLayout},
     true},
    {"&Help", {Command::HelpManual, Command::KeyboardShortcuts, kSeparator, Command::About}},
};

}  // namespace

// Takes the rows with a key in table order, so "&New" with "Ctrl+N" is listed as "New" and
// "Ctrl+N". Keys that a window binds itself, such as F7, are included, and so are those of
// commands in no menu, such as Ctrl+S. The further keys in kExtraKeys are left out.
QList<QPair<QString, QString>> CCommandTable::KeyList() {
    QList<QPair<QString, QString>> keys;
    for (const CommandEntry& entry : kCommands) {
        // Tests the first character, which is the terminating zero in the empty string of a
        // command without a key.
        if (*entry.key)
            keys.append({QString::fromUtf8(entry.text).remove(QLatin1Char('&')), QLatin1String(entry.key)});
    }
    return keys;
}

CCommandTable::CCommandTable(CBrontiumApp& app, CMainFrame& mainFrame, const QList<QAction*>& recentFiles)
    : m_app(app), m_mainFrame(mainFrame) {
    // Has to come before BuildMenus, which puts the menus together from the actions and the speed
    // group made here.
    CreateActions();
    BuildMenus(recentFiles);
}

// Makes one action per row of kCommands and files it under the command's number. The later steps
// look those actions up again to add keys and check marks, so they must follow the first loop. The
// run speeds are no commands and get actions of their own at the end.
void CCommandTable::CreateActions() {
    for (const CommandEntry& entry : kCommands) {
        QString text = QString::fromUtf8(entry.text);
        auto* action = new QAction(&m_mainFrame);
        if (*entry.key) {
            // Qt draws what follows a tab in the menu's shortcut column. The text is set even when
            // the key is not bound here, so Assemble and Load still shows F7. Binding it a second
            // time would make the key ambiguous, and Qt triggers no action for an ambiguous key.
            // PortableText reads names such as Ctrl the same in every language.
            text += QLatin1Char('\t') + QLatin1String(entry.key);
            if (std::find(std::begin(kKeysOfWindows), std::end(kKeysOfWindows), entry.command) ==
                std::end(kKeysOfWindows))
                action->setShortcut(QKeySequence(QLatin1String(entry.key), QKeySequence::PortableText));
        }
        action->setText(text);
        action->setStatusTip(QString::fromUtf8(entry.prompt));
        // Added to the main frame as well, so that keys work whether or not a menu shows the command.
        m_mainFrame.addAction(action);
        // A notice lasts until the next command: the pane says "Ready" again before the command runs, so
        // that what the command itself tells stays.
        connect(action, &QAction::triggered, this, [this, handler = entry.handler] {
            m_mainFrame.ShowReady();
            handler(m_app);
        });
        // The menus, the check marks and UpdateCommandStates all share this one action, so
        // enabling or checking it once shows wherever it appears.
        m_actions.insert(static_cast<int>(entry.command), action);
    }
    for (const ExtraKey& extra : kExtraKeys) {
        // setShortcuts replaces the whole list, so the key bound above is passed in again: Zoom In
        // ends up with Ctrl++ and Ctrl+=.
        QAction* action = Action(extra.command);
        action->setShortcuts(
            {action->shortcut(), QKeySequence(QLatin1String(extra.key), QKeySequence::PortableText)});
    }
    for (const CheckedCommand& checked : kCheckedCommands) {
        // Only a checkable action can be checked, hence the order.
        Action(checked.command)->setCheckable(true);
        Action(checked.command)->setChecked(checked.isOn(m_app));
    }
    // An action group is exclusive by default: checking one theme unchecks the others, and
    // choosing the checked one again does not uncheck it.
    auto* themes = new QActionGroup(&m_mainFrame);
    for (Command command : kThemeCommands) themes->addAction(Action(command));
    // Kept as a member because BuildMenus fills the Run Speed submenu from it and CheckRunSpeed
    // goes through it later.
    m_speedActions = new QActionGroup(&m_mainFrame);
    for (const int rate : CRunSpeed::kRates) {
        QAction* action = m_speedActions->addAction(CRunSpeed::RateText(rate));
        action->setCheckable(true);
        // The rate travels with the action, so CheckRunSpeed can compare it without reading the
        // text. A rate of 0 stands for full speed.
        action->setData(rate);
        action->setStatusTip(
            rate == 0
                ? QStringLiteral("Run as fast as the machine can")
                : QStringLiteral("Run %1, every window following each step").arg(CRunSpeed::RateText(rate)));
        // These actions have no row in kCommands and so need their own connection; as with a
        // command, the pane is reset before the choice takes effect. The rate is captured by
        // value, since the loop variable is gone by the time the item is chosen.
        connect(action, &QAction::triggered, this, [this, rate] {
            m_mainFrame.ShowReady();
            CRunSpeed::SetStepsPerSecond(rate);
        });
    }
    // Marks the speed in force at the start, before a menu has been opened.
    CheckRunSpeed();
}

// Checks the item whose rate is the current speed; a speed that is not among kRates leaves none
// checked. setChecked does not emit triggered, so this never sets the speed again.
void CCommandTable::CheckRunSpeed() {
    for (QAction* action : m_speedActions->actions())
        action->setChecked(action->data().toInt() == CRunSpeed::StepsPerSecond());
}

// Builds the menus of both menu bars once; afterwards ShowMenusFor only exchanges them. An action
// may stand in both sets, as Open does, because a menu refers to the actions added to it without
// owning them.
void CCommandTable::BuildMenus(const QList<QAction*>& recentFiles) {
    CMainFrame* frame = &m_mainFrame;
    auto build = [this, frame, &recentFiles](const MenuEntry& entry) {
        // The main frame is the parent, not the menu bar, so a menu survives while the other set
        // is on show.
        auto* menu = new QMenu(QString::fromUtf8(entry.title), frame);
        // States are worked out just before a menu appears, so it opens with what holds at that
        // moment.
        connect(menu, &QMenu::aboutToShow, this, &CCommandTable::UpdateCommandStates);
        // No item is highlighted once the menu has closed, so the prompt is emptied.
        connect(menu, &QMenu::aboutToHide, frame, [frame] { frame->SetPrompt(QString()); });
        for (const MenuItem& item : entry.items) {
            switch (item.kind) {
                case MenuItem::Kind::Command:
                    menu->addAction(Action(item.command));
                    break;
                case MenuItem::Kind::Separator:
                    menu->addSeparator();
                    break;
                case MenuItem::Kind::RecentFiles:
                    // Both File menus get the same action objects, so a change to one of them
                    // shows in either.
                    menu->addActions(recentFiles);
                    break;
                case MenuItem::Kind::Theme: {
                    QMenu* themes = menu->addMenu(QStringLiteral("Theme"));
                    for (Command command : kThemeCommands) themes->addAction(Action(command));
                    // A submenu sends its own aboutToHide, so it needs its own connection. It
                    // needs none for the states, since the parent menu has already updated them on
                    // opening.
                    connect(themes, &QMenu::aboutToHide, frame, [frame] { frame->SetPrompt(QString()); });
                    break;
                }
                case MenuItem::Kind::RunSpeed: {
                    QMenu* speeds = menu->addMenu(QStringLiteral("Run Speed"));
                    // Adds the actions of the group, not copies, so CheckRunSpeed's marks show
                    // here.
                    speeds->addActions(m_speedActions->actions());
                    connect(speeds, &QMenu::aboutToHide, frame, [frame] { frame->SetPrompt(QString()); });
                    break;
                }
            }
        }
        // m_windowMenu holds a single menu, so only one row may set listsFrames. Connected after
        // UpdateCommandStates, the list is also rebuilt after it on each opening.
        if (entry.listsFrames) {
            m_windowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, &CCommandTable::UpdateWindowList);
        }
        return menu;
    };
    for (const MenuEntry& entry : kNoDocumentMenus) m_noDocumentMenus.append(build(entry));
    for (const MenuEntry& entry : kDocumentMenus) m_documentMenus.append(build(entry));
    // The bar is still empty at this point, so the call fills it whatever m_showingDocumentMenus
    // holds.
    ShowMenusFor(false);
}

void CCommandTable::ShowMenusFor(bool documentOpen) {
    QMenuBar* bar = m_mainFrame.menuBar();
    // Opening a second document asks for the set already on show and changes nothing. The test for
    // an empty bar lets the very first call through, when the flag may already match.
    if (documentOpen == m_showingDocumentMenus && !bar->actions().isEmpty()) return;
    m_showingDocumentMenus = documentOpen;
    // Takes the menus off the bar without deleting them; they are added again at the next change.
    bar->clear();
    for (QMenu* menu : documentOpen ? m_documentMenus : m_noDocumentMenus) bar->addMenu(menu);
}

// Rebuilds the list each time the Window menu opens, so frames opened, closed or renamed in
// between need no tracking.
void CCommandTable::UpdateWindowList() {
    // Below the commands, one entry per child frame, the active one checked.
    qDeleteAll(m_windowListActions);
    // Deleting an action also takes it out of the menu, but the list would still hold its dangling
    // pointer.
    m_windowListActions.clear();
    QMdiArea* area = m_mainFrame.MdiArea();
    // Comes in creation order by default, so the numbers do not move when another frame is
    // activated.
    const QList<QMdiSubWindow*> frames = area->subWindowList();
    if (frames.isEmpty()) return;
    // The separator joins the list, so that it is deleted with the entries next time; with no
    // frames it is not added at all.
    m_windowListActions.append(m_windowMenu->addSeparator());
    for (int i = 0; i < frames.size(); ++i) {
        QMdiSubWindow* frame = frames[i];
        QAction* action =
            m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(frame->windowTitle()));
        action->setCheckable(true);
        // currentSubWindow still names the frame when the application's window is not the active
        // one, where activeSubWindow would give null.
        action->setChecked(frame == area->currentSubWindow());
        // The frame is the connection's context, so the connection ends with it. An entry left
        // over from the last opening therefore cannot reach a frame closed since.
        connect(action, &QAction::triggered, frame, [area, frame] { area->setActiveSubWindow(frame); });
        m_windowListActions.append(action);
    }
}

// Brings the actions in line with the application: first whether each is enabled, by its row's
// rule, then the check marks. The document and view are fetched once, so the rules that use them
// judge the same pair.
void CCommandTable::UpdateCommandStates() {
    const CBrontiumDoc* doc = m_app.ActiveDocument();
    const CBrontiumView* view = m_app.ActiveView();
    for (const CommandEntry& entry : kCommands) {
        // Stays true for Always, and would for a value without a case below, so a new EnabledWhen
        // value needs its own case.
        bool enabled = true;
        switch (entry.enabledWhen) {
            case EnabledWhen::Always:
                break;
            case EnabledWhen::DocumentActive:
                enabled = doc != nullptr;
                break;
            case EnabledWhen::PrintableViewActive:
                enabled = view && view->CanPrint();
                break;
            case EnabledWhen::StartupDocument:
                enabled = m_app.StartupDocument() != nullptr;
                break;
            case EnabledWhen::SourceWindowOpen:
                // The document is tested first because SourceWindowOf takes it by reference; the
                // pointer it returns counts as true when there is a window.
                enabled = doc && m_app.Documents().SourceWindowOf(*doc);
                break;
            case EnabledWhen::SourceViewActive:
                // The test of view is needed: with no active view and no source window, both sides
                // of the comparison would be null and the command would be enabled.
                enabled = doc && view && m_app.Documents().SourceWindowOf(*doc) == view;
                break;
            case EnabledWhen::CanRunToCursor:
                // Takes no document from here; the document manager answers for the active window
                // and its cursor by itself.
                enabled = m_app.Documents().CanRunToCursor();
                break;
            case EnabledWhen::CanRun:
                enabled = doc && doc->CanRun();
                break;
            case EnabledWhen::CanStep:
                enabled = doc && doc->CanStep();
                break;
            case EnabledWhen::CanStepBack:
                // Shared by Step Back and Run Back, as CanStep is by Step and Step Over.
                enabled = doc && doc->CanStepBack();
                break;
            case EnabledWhen::CanHalt:
                enabled = doc && doc->CanHalt();
                break;
            case EnabledWhen::CanReset:
                enabled = doc && doc->CanReset();
                break;
        }
        // A disabled action does not react to its key either, so this governs the shortcuts as
        // well as the menu items.
        Action(entry.command)->setEnabled(enabled);
    }
    // Qt flips the mark of a checkable action when it is chosen, whether or not the setting
    // changed. Reading isOn again also picks up changes made elsewhere, such as another document
    // becoming active.
    for (const CheckedCommand& checked : kCheckedCommands)
        Action(checked.command)->setChecked(checked.isOn(m_app));
    // The speeds are not in kCheckedCommands, so their marks are renewed separately.
    CheckRunSpeed();
}
