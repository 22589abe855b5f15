// The start-up windows of the start-up document (disassembly, RAM LEDs, registers, peripherals, external
// and internal RAM, trace) and where they go: opened in that order, each placed one title bar down and
// right of the one before, then the disassembly at (150, 150) on top and active, then the workspace kept
// from the last session (workspace.h). Window > Reset Layout puts them back as a first start shows them,
// opening closed ones again; the Window menu's New commands open more windows of these kinds.
// A source loaded at start-up opens the Source window: it takes the right half of the area, the start-up
// windows cascade in the left half, so none covers another; its place is kept with the workspace, and
// Reset Layout lays them out so again while it is open.
//   CStartupLayout layout(mainFrame, documents);
//   layout.Open();                        // the start-up document's disassembly frame is the active one
//   layout.PlaceSourceWindow();           // after the program of the command line is loaded
//   layout.OpenWindow(StartupWindow::Trace);
//   layout.SaveWorkspace();               // when the main window closes
#pragma once

#include <QPointer>
#include <vector>

#include "simulator/childfrm.h"
#include "simulator/workspace.h"

class CBrontiumView;
class CDocumentManager;
class CMainFrame;

// The start-up windows in the order of the start-up layout.
enum class StartupWindow { Disassembly, RamLeds, Registers, Peripherals, ExternalRam, InternalRam, Trace };

class CStartupLayout {
public:
    CStartupLayout(CMainFrame& mainFrame, const CDocumentManager& documents);

    // Takes the active frame as the disassembly start-up window, opens the others, lays them out and
    // restores the kept workspace.
    void Open();
    // A new window of the start-up document, placed as a new frame; null without a start-up document.
    CBrontiumView* OpenWindow(StartupWindow window);
    // Gives the start-up document's Source window, when it is open, its kept place, or room of its own
    // beside the start-up windows when it has none.
    void PlaceSourceWindow();
    // Window > Reset Layout.
    void Reset();
    // Keeps the main window and the start-up windows for the next session.
    void SaveWorkspace() const;

private:
    static constexpr int kWindows = 7;

    // Opens start-up window `index` and remembers its frame.
    void OpenStartupFrame(int index);
    // The start-up windows under their workspace names; a closed one has a null frame. The Source
    // window follows them while it is open, so that a session without it keeps its place.
    std::vector<NamedFrame> WorkspaceFrames() const;
    // The start-up document's Source window, or null.
    CChildFrame* SourceFrame() const;
    // The start-up windows cascaded from the top left of room, the disassembly on top and active.
    void Cascade(const QSize& room, bool besideSource);
    // The Source window in the right half of the area, the start-up windows cascaded in the left half.
    void ArrangeBesideSource(CChildFrame& source);
    // At (150, 150); kept inside within when it is given.
    void PutDisassemblyOnTop(const QSize* within);

    CMainFrame& m_mainFrame;
    const CDocumentManager& m_documents;
    QPointer<CChildFrame> m_frames[kWindows];
};
