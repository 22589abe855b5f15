// The document manager's side of assembly sources: the source window and its commands, the question
// about its edits not saved, and loading a changed program file again.
#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

#include "simulator/brontiumdoc.h"
#include "simulator/documentmanager.h"
#include "simulator/documentprogram.h"
#include "simulator/mainfrm.h"
#include "simulator/showview.h"
#include "simulator/sourceview.h"

// The lambdas hold doc by reference. Their senders are the document and its own CDocumentProgram,
// so the connections end with the document.
void CDocumentManager::FollowProgramFile(CBrontiumDoc& doc) {
    connect(&doc.Program(), &CDocumentProgram::changedOnDisk, this, [this, &doc] { OfferReload(doc); });
    connect(&doc.Program(), &CDocumentProgram::fileLoaded, this, &CDocumentManager::fileUsed);
    connect(&doc, &CBrontiumDoc::runningChanged, this, [this, &doc] {
        // removeAll both finds and takes off the waiting offer, so several changes on disk during
        // one run lead to one question at its end. The signal also comes when a run starts, hence
        // the IsRunning test.
        if (!doc.IsRunning() && m_reloadAfterRun.removeAll(&doc) > 0) OfferReload(doc);
    });
}

void CDocumentManager::OnNewSource() {
    if (m_startupDoc) ShowSourceWindow(*m_startupDoc);
}

CSourceView* CDocumentManager::ShowSourceWindow(CBrontiumDoc& doc) {
    // ShowView may return a window that is already open and connected. The unique connection below
    // keeps a second showing from emitting commandStatesChanged twice for each cursor move.
    CSourceView* view = ShowView<CSourceView>(doc, *m_mainFrame.MdiArea());
    // Run to Cursor depends on the cursor's line.
    if (view)
        connect(view, &CSourceView::cursorLineChanged, this, &CDocumentManager::commandStatesChanged,
                Qt::UniqueConnection);
    return view;
}

CSourceView* CDocumentManager::SourceWindowOf(const CBrontiumDoc& doc) const {
    return FindView<CSourceView>(doc);
}

void CDocumentManager::OnSaveSource() {
    if (CBrontiumDoc* doc = ActiveDocument())
        if (CSourceView* view = SourceWindowOf(*doc)) view->Save();
}

void CDocumentManager::OnSaveSourceAs() {
    if (CBrontiumDoc* doc = ActiveDocument())
        if (CSourceView* view = SourceWindowOf(*doc)) view->SaveAs();
}

void CDocumentManager::OnAssembleAndLoad() {
    // The window's own action, so that the menu and its F7 do one thing.
    if (CBrontiumDoc* doc = ActiveDocument())
        if (CSourceView* view = SourceWindowOf(*doc)) view->AssembleAction()->trigger();
}

void CDocumentManager::OnToggleBreakpoint() {
    CBrontiumDoc* doc = ActiveDocument();
    CSourceView* view = doc ? SourceWindowOf(*doc) : nullptr;
    // ActiveDocument is set while the disassembly window is in front too; the cursor's line counts
    // only when the source window itself is the active view.
    if (view && view == ActiveView()) view->ToggleBreakpointAtCursor();
}

void CDocumentManager::OnStepOut() {
    CBrontiumDoc* doc = ActiveDocument();
    // The order of the tests carries the logic: OnStepOut is called only if the document can run,
    // and the message appears only if that call returns false.
    if (doc && doc->CanRun() && !doc->OnStepOut())
        m_mainFrame.ShowMessage(QStringLiteral("Not in a subroutine: there is nothing to step out of"));
}

bool CDocumentManager::CanRunToCursor() const {
    CBrontiumDoc* doc = ActiveDocument();
    CSourceView* view = doc ? SourceWindowOf(*doc) : nullptr;
    uint16_t address = 0;
    return view && view == ActiveView() && doc->CanRun() && view->CursorAddress(address);
}

void CDocumentManager::OnRunToCursor() {
    CBrontiumDoc* doc = ActiveDocument();
    CSourceView* view = doc ? SourceWindowOf(*doc) : nullptr;
    uint16_t address = 0;
    // CanRunToCursor comes first because it includes the null test for view; only then may
    // CursorAddress be called on it to fetch the address.
    if (CanRunToCursor() && view->CursorAddress(address)) doc->OnRunTo(address);
}

// Collects answers and changes no view itself. After Discard, Discard, Cancel for three documents
// it returns false with two views in discarded, and the callers then leave these untouched.
bool CDocumentManager::AskAboutSourceEdits(const std::vector<CBrontiumDoc*>& docs,
                                           std::vector<CSourceView*>& discarded) {
    for (CBrontiumDoc* doc : docs) {
        CSourceView* view = SourceWindowOf(*doc);
        if (!view) continue;
        switch (view->AskAboutEdits()) {
            case CSourceView::EditsAnswer::Cancel:
                return false;
            case CSourceView::EditsAnswer::Discard:
                discarded.push_back(view);
                break;
            case CSourceView::EditsAnswer::NothingLost:
                break;
        }
    }
    return true;
}

bool CDocumentManager::MayCloseAll() {
    std::vector<CBrontiumDoc*> docs;
    for (auto& doc : m_documents) docs.push_back(doc.get());
    std::vector<CSourceView*> discarded;
    if (!AskAboutSourceEdits(docs, discarded)) return false;
    // Only now that nothing stops the quit are the edits given up; the windows then close unasked.
    for (CSourceView* view : discarded) view->ForgetEdits();
    return true;
}

void CDocumentManager::OfferReload(CBrontiumDoc& doc) {
    // A load resets the machine: never in the middle of a run.
    if (doc.IsRunning()) {
        // Listed once however often the file changes; the runningChanged handler in
        // FollowProgramFile takes it off and calls this method again.
        if (!m_reloadAfterRun.contains(&doc)) m_reloadAfterRun.append(&doc);
        return;
    }
    CDocumentProgram& program = doc.Program();
    // A file that keeps changing while the question is open asks once.
    if (m_offeringReload.contains(&doc)) return;
    const CSourceView* source = SourceWindowOf(doc);
    // The question is skipped only when automatic reloading is on and no open source window has
    // unsaved edits.
    if (!CSourceView::ReloadsAutomatically() || (source && source->HasUnsavedEdits())) {
        QMessageBox box(
            QMessageBox::Question, QStringLiteral("Brontium"),
            QStringLiteral("%1 has changed on disk.\nLoad it again? Breakpoints stay on their labels "
                           "or addresses; changes not saved in the source window are lost.")
                .arg(QFileInfo(program.Path()).fileName()),
            QMessageBox::Yes | QMessageBox::No, &m_mainFrame);
        // exec runs its own event loop, in which the file may be reported changed again. The
        // document is listed exactly while the box is open, so that such a nested call returns at
        // the check above.
        m_offeringReload.append(&doc);
        const int answer = box.exec();
        m_offeringReload.removeAll(&doc);
        if (answer != QMessageBox::Yes) return;
    }
    // Goes to the program directly: LoadProgramInto would ask about the source edits a second
    // time.
    program.Reload();
}
