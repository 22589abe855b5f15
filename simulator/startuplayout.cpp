#include "simulator/startuplayout.h"

#include <QMdiArea>
#include <algorithm>

#include "simulator/brontiumdisassemblyview.h"
#include "simulator/dataview.h"
#include "simulator/doctemplate.h"
#include "simulator/documentmanager.h"
#include "simulator/framelayout.h"
#include "simulator/mainfrm.h"
#include "simulator/peripheralsview.h"
#include "simulator/ramledsview.h"
#include "simulator/registersview.h"
#include "simulator/settingskeys.h"
#include "simulator/showview.h"
#include "simulator/sourceview.h"
#include "simulator/traceview.h"

namespace {

// Where the start-up layout puts the disassembly window.
constexpr QPoint kDisassemblyAt(150, 150);

struct WindowKind {
    // The window's name in the workspace settings.
    const char* key;
    CDocTemplate tmpl;
    // The memory of a data window; null for the others.
    const DataRange* range;
};

const WindowKind& KindOf(StartupWindow window) {
    using namespace SettingsKeys;
    static const WindowKind kinds[] = {
        {kDisassemblyWindow, CDocTemplate::Of<CDisassemblyView>(FrameKind::Closable), nullptr},
        {kRamLedsWindow, CDocTemplate::Of<CRAMledsView>(FrameKind::Closable), nullptr},
        {kRegistersWindow, CDocTemplate::Of<CRegistersView>(FrameKind::NonClosable), nullptr},
        {kPeripheralsWindow, CDocTemplate::Of<CPeripheralsView>(FrameKind::NonClosable), nullptr},
        {kExternalRamWindow, CDocTemplate::Of<CDataView>(FrameKind::Closable), &kExternalRam},
        {kInternalRamWindow, CDocTemplate::Of<CDataView>(FrameKind::Closable), &kInternalRam},
        {kTraceWindow, CDocTemplate::Of<CTraceView>(FrameKind::Closable), nullptr},
    };
    return kinds[static_cast<int>(window)];
}

}  // namespace

CStartupLayout::CStartupLayout(CMainFrame& mainFrame, const CDocumentManager& documents)
    : m_mainFrame(mainFrame), m_documents(documents) {}

void CStartupLayout::Open() {
    m_frames[0] = qobject_cast<CChildFrame*>(m_mainFrame.MdiArea()->currentSubWindow());
    for (int i = 1; i < kWindows; ++i) OpenStartupFrame(i);
    PutDisassemblyOnTop(nullptr);
    // Then where the user left them last time.
    RestoreFrames(*m_mainFrame.MdiArea(), WorkspaceFrames());
}

void CStartupLayout::PlaceSourceWindow() {
    CChildFrame* source = SourceFrame();
    if (!source) return;
    // Without a kept place for it, the start-up windows' kept places may lie under it: all are laid out
    // anew, and kept from this session on.
    if (!HasSavedFrame(QLatin1String(SettingsKeys::kSourceWindow))) {
        ArrangeBesideSource(*source);
        return;
    }
    RestoreFrames(*m_mainFrame.MdiArea(), WorkspaceFrames());
}

CBrontiumView* CStartupLayout::OpenWindow(StartupWindow window) {
    CBrontiumDoc* doc = m_documents.StartupDocument();
    if (!doc) return nullptr;
    const WindowKind& kind = KindOf(window);
    CBrontiumView* view = kind.tmpl.OpenFrame(*doc, *m_mainFrame.MdiArea());
    if (auto* data = dynamic_cast<CDataView*>(view))
        data->SetRange(QLatin1String(kind.range->title), kind.range->base, kind.range->size);
    return view;
}

void CStartupLayout::OpenStartupFrame(int index) {
    CBrontiumView* view = OpenWindow(static_cast<StartupWindow>(index));
    m_frames[index] = view ? qobject_cast<CChildFrame*>(view->Widget()->parentWidget()) : nullptr;
}

std::vector<NamedFrame> CStartupLayout::WorkspaceFrames() const {
    std::vector<NamedFrame> frames;
    for (int i = 0; i < kWindows; ++i)
        frames.push_back({QLatin1String(KindOf(static_cast<StartupWindow>(i)).key), m_frames[i].data()});
    if (CChildFrame* source = SourceFrame())
        frames.push_back({QLatin1String(SettingsKeys::kSourceWindow), source});
    return frames;
}

CChildFrame* CStartupLayout::SourceFrame() const {
    const CBrontiumDoc* doc = m_documents.StartupDocument();
    CSourceView* view = doc ? FindView<CSourceView>(*doc) : nullptr;
    return view ? qobject_cast<CChildFrame*>(view->Widget()->parentWidget()) : nullptr;
}

void CStartupLayout::PutDisassemblyOnTop(const QSize* within) {
    CChildFrame* disassembly = m_frames[0];
    if (!disassembly) return;
    QPoint at = kDisassemblyAt;
    // Beside the Source window it stays in its half, pulled back towards the top left.
    if (within)
        at = QPoint(std::max(0, std::min(at.x(), within->width() - disassembly->width())),
                    std::max(0, std::min(at.y(), within->height() - disassembly->height())));
    disassembly->move(at);
    disassembly->raise();
    m_mainFrame.MdiArea()->setActiveSubWindow(disassembly);
}

void CStartupLayout::Reset() {
    if (!m_documents.StartupDocument()) return;
    for (int i = 0; i < kWindows; ++i) {
        if (!m_frames[i]) OpenStartupFrame(i);
        if (m_frames[i]) m_frames[i]->showNormal();
    }
    if (CChildFrame* source = SourceFrame()) {
        source->showNormal();
        ArrangeBesideSource(*source);
    } else {
        Cascade(AreaRoom(*m_mainFrame.MdiArea()), false);
    }
}

void CStartupLayout::Cascade(const QSize& room, bool besideSource) {
    QMdiArea* area = m_mainFrame.MdiArea();
    // Activated before the frames are stacked: handing the activation over from another frame raises
    // that frame when the main window is inactive, as it is while the Window menu shows.
    if (m_frames[0]) area->setActiveSubWindow(m_frames[0]);
    const CChildFrame* previous = nullptr;
    for (CChildFrame* frame : m_frames) {
        if (!frame) continue;
        PlaceFrame(*frame, previous, room);
        frame->raise();
        previous = frame;
    }
    PutDisassemblyOnTop(besideSource ? &room : nullptr);
}

void CStartupLayout::ArrangeBesideSource(CChildFrame& source) {
    const QSize room = AreaRoom(*m_mainFrame.MdiArea());
    const int sourceWidth = room.width() - room.width() / 2;
    source.setGeometry(QRect(QPoint(room.width() - sourceWidth, 0), QSize(sourceWidth, room.height())));
    Cascade(QSize(room.width() - sourceWidth, room.height()), true);
    // The program's text is what a user who starts with a source reads first.
    source.raise();
    m_mainFrame.MdiArea()->setActiveSubWindow(&source);
}

void CStartupLayout::SaveWorkspace() const {
    ::SaveWorkspace(m_mainFrame, *m_mainFrame.MdiArea(), WorkspaceFrames());
}
