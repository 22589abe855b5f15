// The open documents and what opens, loads, saves and closes them. File > New and Open make a document
// with its disassembly window; Load, a program named on the command line and a dropped file go into the
// start-up document (the first one, whose windows the Window menu opens). A document goes when its last
// window closes. Also a document's Breakpoints, Call Stack and Source windows with their commands, the
// question whether to load a program file again that changed on disk, and the Save / Discard / Cancel
// question before a close, a quit or a load would lose the Source windows' edits.
//   CDocumentManager documents(mainFrame);
//   CBrontiumDoc* doc = documents.OpenStartupDocument();
//   documents.LoadFile(path);    // into the start-up document
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

#include "simulator/doctemplate.h"

class CBrontiumDoc;
class CBrontiumView;
class CMainFrame;
class CSourceView;

class CDocumentManager : public QObject {
    Q_OBJECT
public:
    explicit CDocumentManager(CMainFrame& mainFrame);
    ~CDocumentManager() override;

    // Null once it closed.
    CBrontiumDoc* StartupDocument() const { return m_startupDoc; }
    // The view of the active child frame and its document, or null.
    CBrontiumView* ActiveView() const;
    CBrontiumDoc* ActiveDocument() const;

    // A new document, made the start-up document.
    CBrontiumDoc* OpenStartupDocument();
    // File commands; the ...File variants are what follows the file dialog.
    CBrontiumDoc* OnFileNew();
    void OnFileOpen();
    CBrontiumDoc* OpenDocumentFile(const QString& path);
    // Saves what the active view saves, else its document's memory image as Intel HEX.
    void OnFileSave();
    // File > Save Memory Image...: the active document's memory image as Intel HEX, under a name asked for.
    void OnSaveMemoryImage();
    bool SaveDocumentFile(CBrontiumDoc& doc, const QString& path);
    // File > Save Machine State...: the active document's whole machine, under a name asked for.
    void OnSaveMachineState();
    bool SaveMachineState(CBrontiumDoc& doc, const QString& path);
    // File > Open Machine State...: a machine-state file into the start-up document, as Load does.
    void OnOpenMachineState();
    // Replaces doc's machine by the one saved at path (its run ended first); unsaved edits of doc's
    // Source window are asked about first (false on Cancel). A refused file leaves the machine as it
    // was, with a message box saying why.
    bool OpenMachineState(CBrontiumDoc& doc, const QString& path);
    // Closes every frame of the active document, the non-closable ones too.
    void OnFileClose();
    void OnLoad();
    // Load into the start-up document.
    bool LoadFile(const QString& path);
    // The one way a program file reaches a document (Open, Load, the argument, a drop, the recent
    // files): see LoadProgramFile. True when it loaded to its end record. Edits of the document's Source
    // window not saved are asked about first (false on Cancel); breakpoints kept from another program
    // are counted in the message pane. A machine-state file (.brstate) goes to OpenMachineState.
    bool LoadProgramInto(CBrontiumDoc& doc, const QString& path);
    // Loads the first argument that is not an option (not starting with '-') as Load does; false if
    // there is none or it does not load to its end record.
    bool LoadProgramArgument(const QStringList& arguments);
    void EndRuns();

    // Debug > Breakpoints: the Breakpoints window of the active document, opened or brought to the front.
    void OnBreakpoints();
    // Debug > Call Stack: the same for the Call Stack window.
    void OnCallStack();
    // Window > Profile and Window > Memory Heat Map for the active document.
    void OnProfileWindow();
    void OnMemoryHeatMap();
    // Debug > Step Out: when the active document is in no subroutine, the message pane says so.
    void OnStepOut();
    // Debug > Run to Cursor: runs the active document to the instruction on its source window's cursor
    // line; whether it can (the source window is active, the line holds an instruction, no run).
    void OnRunToCursor();
    bool CanRunToCursor() const;
    // Window > Source: the source window of the start-up document, opened or brought to the front.
    void OnNewSource();
    // The source window of doc, opened when there is none; it is activated.
    CSourceView* ShowSourceWindow(CBrontiumDoc& doc);
    // The source window of doc, or null when none is open.
    CSourceView* SourceWindowOf(const CBrontiumDoc& doc) const;
    // Save Source, Save Source As, Assemble and Load, and Toggle Breakpoint (at the cursor's line), on
    // the active document's source window.
    void OnSaveSource();
    void OnSaveSourceAs();
    void OnAssembleAndLoad();
    void OnToggleBreakpoint();
    // Asks about the edits not saved of every source window, before the program quits; false when one
    // is answered Cancel, which leaves every window as it was.
    bool MayCloseAll();
    // Asks whether doc's program, changed on disk, is to be loaded again (or, with the source window's
    // setting "Reload Changed Files" and no edits that a load would lose, does it); waits for the end of
    // a run.
    void OfferReload(CBrontiumDoc& doc);

signals:
    // A document was made (before its first window opens) or one went; anyOpen tells whether any is left.
    void documentsChanged(bool anyOpen);
    // What the commands' enable rules read changed: a run started or ended, a history, the documents.
    void commandStatesChanged();
    // The run status of the active document changed.
    void activeRunStatusChanged();
    // A program file was loaded (Open, Load, the argument, a drop, a reload, Assemble and Load of a named
    // source) or the memory image saved to it.
    void fileUsed(const QString& path);

private:
    CBrontiumDoc* NewDocument();
    void CloseDocument(CBrontiumDoc* doc);
    void OpenDisassembly(CBrontiumDoc& doc);
    // Source windows and reloads follow doc's program file.
    void FollowProgramFile(CBrontiumDoc& doc);
    // Asks about the edits not saved of docs' source windows. On Cancel, false; else the edits answered
    // Discard are put in discarded, to be forgotten once the caller goes ahead.
    bool AskAboutSourceEdits(const std::vector<CBrontiumDoc*>& docs, std::vector<CSourceView*>& discarded);

    CMainFrame& m_mainFrame;
    std::vector<std::unique_ptr<CBrontiumDoc>> m_documents;
    CBrontiumDoc* m_startupDoc = nullptr;

    CDocTemplate m_disassemblyTemplate;
    // Documents whose program changed on disk during a run: offered a reload when it ends.
    QList<CBrontiumDoc*> m_reloadAfterRun;
    // Documents whose reload question is open.
    QList<CBrontiumDoc*> m_offeringReload;
};
