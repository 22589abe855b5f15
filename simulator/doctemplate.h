// A document template pairs a view class with the kind of child frame it sits in. OpenFrame makes a
// new frame with a new view of a document in the main frame's MDI area, attaches the view, shows and
// activates the frame, runs the view's OnInitialUpdate and then places the frame (PlaceFrame).
//   auto trace = CDocTemplate::Of<CTraceView>(FrameKind::Closable);
//   CBrontiumView* view = trace.OpenFrame(doc, mdiArea);
#pragma once

class CBrontiumDoc;
class CBrontiumView;
class QMdiArea;
class QWidget;

enum class FrameKind { Closable, NonClosable };

class CDocTemplate {
public:
    using ViewFactory = CBrontiumView* (*)();

    template <class TView>
    static CDocTemplate Of(FrameKind frame) {
        return CDocTemplate(frame, []() -> CBrontiumView* { return new TView(nullptr); });
    }

    CBrontiumView* OpenFrame(CBrontiumDoc& doc, QMdiArea& area) const;

private:
    CDocTemplate(FrameKind frame, ViewFactory factory) : m_frame(frame), m_factory(factory) {}

    FrameKind m_frame;
    ViewFactory m_factory;
};
