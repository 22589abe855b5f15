// The start-up windows of the start-up document (disassembly, RAM LEDs, registers, peripherals, external
// and internal RAM, trace) and where they go: opened in that order, each placed one title bar down and
// right of the one before, then the disassembly at (150, 150) on top and active, then the workspace kept
// from the last session (workspace.h). Window > Reset Layout puts them back as a first start shows them,
// opening closed ones again; the Window menu's New commands open more windows of these kinds.
//   CStartupLayout layout(mainFrame, documents);
//   layout.Open();                        // the start-up document's disassembly frame is the active one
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
    // Window > Reset Layout.
    void Reset();
    // Keeps the main window and the start-up windows for the next session.
    void SaveWorkspace() const;

private:
    static constexpr int kWindows = 7;

    // Opens start-up window `index` and remembers its frame.
    void OpenStartupFrame(int index);
    // The start-up windows under their workspace names; a closed one has a null frame.
    std::vector<NamedFrame> StartupFrames() const;
    void PutDisassemblyOnTop();

    CMainFrame& m_mainFrame;
    const CDocumentManager& m_documents;
    QPointer<CChildFrame> m_frames[kWindows];
};
