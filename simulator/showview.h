// Reaching a document's windows: the one way a window of a kind is found, or brought to the front and
// opened when there is none.
//   CSourceView* source = FindView<CSourceView>(doc);                  // null when none is open
//   ShowView<CBreakpointsView>(doc, *mainFrame.MdiArea());             // raised, or opened
//   ShowView<CDataView>(doc, area, [](const CDataView& d) { return d.m_baseAddress == 0xA000; },
//                       [](CDataView& opened) { opened.SetRange(...); });
#pragma once

#include <functional>

#include "simulator/brontiumdoc.h"
#include "simulator/brontiumview.h"
#include "simulator/doctemplate.h"

class QMdiArea;

// The first view of doc that isKind accepts, its frame activated and raised; else a new one from tmpl,
// with opened set.
CBrontiumView* ShowViewOf(CBrontiumDoc& doc, QMdiArea& area, const CDocTemplate& tmpl,
                          const std::function<bool(CBrontiumView*)>& isKind, bool& opened);

// The first view of doc of class TView that accept takes (any, without accept), or null.
template <class TView>
TView* FindView(const CBrontiumDoc& doc, const std::function<bool(const TView&)>& accept = nullptr) {
    for (CBrontiumView* view : doc.Views()) {
        auto* found = dynamic_cast<TView*>(view);
        if (found && (!accept || accept(*found))) return found;
    }
    return nullptr;
}

// FindView's view with its frame brought to the front; else a new one in a new closable frame, which
// prepare then sets up.
template <class TView>
TView* ShowView(CBrontiumDoc& doc, QMdiArea& area, const std::function<bool(const TView&)>& accept = nullptr,
                const std::function<void(TView&)>& prepare = nullptr) {
    bool opened = false;
    auto* view = dynamic_cast<TView*>(ShowViewOf(
        doc, area, CDocTemplate::Of<TView>(FrameKind::Closable),
        [&accept](CBrontiumView* candidate) {
            auto* found = dynamic_cast<TView*>(candidate);
            return found && (!accept || accept(*found));
        },
        opened));
    if (view && opened && prepare) prepare(*view);
    return view;
}
