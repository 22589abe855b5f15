// The document manager's side of assembly sources: the source window, and loading a changed program
// file again.
#include <QFileInfo>
#include <QMessageBox>

#include "simulator/brontiumdoc.h"
#include "simulator/documentmanager.h"
#include "simulator/documentprogram.h"
#include "simulator/mainfrm.h"
#include "simulator/sourceview.h"

void CDocumentManager::FollowProgramFile(CBrontiumDoc& doc) {
    connect(&doc.Program(), &CDocumentProgram::changedOnDisk, this, [this, &doc] { OfferReload(doc); });
    connect(&doc, &CBrontiumDoc::runningChanged, this, [this, &doc] {
        if (!doc.IsRunning() && m_reloadAfterRun.removeAll(&doc) > 0) OfferReload(doc);
    });
}

void CDocumentManager::OnNewSource() {
    if (m_startupDoc) ShowSourceWindow(*m_startupDoc);
}

CSourceView* CDocumentManager::ShowSourceWindow(CBrontiumDoc& doc) {
    return dynamic_cast<CSourceView*>(ShowViewOf(doc, m_sourceTemplate, [](CBrontiumView* view) {
        return dynamic_cast<CSourceView*>(view) != nullptr;
    }));
}

void CDocumentManager::OfferReload(CBrontiumDoc& doc) {
    // A load resets the machine: never in the middle of a run.
    if (doc.IsRunning()) {
        if (!m_reloadAfterRun.contains(&doc)) m_reloadAfterRun.append(&doc);
        return;
    }
    CDocumentProgram& program = doc.Program();
    // A file that keeps changing while the question is open asks once.
    if (m_offeringReload.contains(&doc)) return;
    if (!CSourceView::ReloadsAutomatically()) {
        QMessageBox box(
            QMessageBox::Question, QStringLiteral("Brontium"),
            QStringLiteral("%1 has changed on disk.\nLoad it again? Breakpoints stay on their labels "
                           "or addresses; changes not saved in the source window are lost.")
                .arg(QFileInfo(program.Path()).fileName()),
            QMessageBox::Yes | QMessageBox::No, &m_mainFrame);
        m_offeringReload.append(&doc);
        const int answer = box.exec();
        m_offeringReload.removeAll(&doc);
        if (answer != QMessageBox::Yes) return;
    }
    program.Reload();
}
