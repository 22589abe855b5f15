// The side of every view that faces its document: attach it once, then the document calls OnUpdate with
// each change hint. A view class derives from a Qt widget and from CBrontiumView, e.g.
//   class CTraceView : public QWidget, public CBrontiumView { ... };
// and reads the machine (Machine()) when it paints. To follow the machine cheaply, OnUpdate calls
// RequestRepaint(); the document hands the pending repaints to Qt in one go (at once when idle, at the
// next event dispatch during a run), so a view never paints or calls update() per step.
#pragma once

#include <QRect>

class CBrontiumDoc;
class clChangeHint;
class clSimulator;
class QString;
class QWidget;

class CBrontiumView {
public:
    CBrontiumView() = default;
    CBrontiumView(const CBrontiumView&) = delete;
    CBrontiumView& operator=(const CBrontiumView&) = delete;
    // Unregisters from its document.
    virtual ~CBrontiumView();

    // Runs once, after the view is attached to its document and placed in its child frame.
    virtual void OnInitialUpdate() {}
    // A change of the machine; a null hint is ignored by every view.
    virtual void OnUpdate(const clChangeHint* hint) = 0;

    // Registers with doc; GetDocument() and Machine() are valid from then on.
    void AttachDocument(CBrontiumDoc* doc);
    CBrontiumDoc* GetDocument() const { return m_pDocument; }
    // The document's machine (null before AttachDocument), read when painting.
    clSimulator* Machine() const;
    // Caption of the child frame that holds the view (the view's own title until it is framed).
    void SetFrameCaption(const QString& caption);

    // Marks the whole view, or a rectangle of it (in the coordinates of the widget that paints: the
    // viewport of a scroll area), for repainting at the next flush.
    void RequestRepaint();
    void RequestRepaint(const QRect& rect);
    // Hands the pending repaint to Qt (update()); called by the document.
    void FlushRepaint();

    // The widget this view is (the other base of the concrete view class).
    QWidget* Widget();

private:
    friend class CBrontiumDoc;
    CBrontiumDoc* m_pDocument = nullptr;
    bool m_repaintAll = false;
    QRect m_repaintRect;
};
