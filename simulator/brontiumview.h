// The side of every view that faces its document: attach it once, then the document calls OnUpdate with
// each change hint. A view class derives from a Qt widget and from CBrontiumView, e.g.
//   class CTraceView : public QWidget, public CBrontiumView { ... };
// and reads the machine (Machine()) when it paints. To follow the machine cheaply, OnUpdate calls
// RequestRepaint(); the document hands the pending repaints to Qt in one go (at once when idle, at the
// next event dispatch during a run), so a view never paints or calls update() per step.
#pragma once

#include <QRect>
#include <algorithm>
#include <cstdint>

class CBrontiumDoc;
struct CAccessibleItem;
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
    // The document's machine (null before AttachDocument), read when painting; edits go through
    // CBrontiumDoc::Edit.
    const clSimulator* Machine() const { return m_pMachine; }
    // True for a view that ignores every hint while the machine runs: the document then does not ask it
    // during a run, which keeps each step cheap. It still gets the hint of the run's end.
    virtual bool StandsStillDuringRun() const { return false; }
    // True while such a view ignores hints: during a full-speed run of its document.
    bool StandingStill() const;
    // File > Save (Ctrl+S) with this view active: true for a view that saves something of its own (the
    // source window its text); with any other view of a document the command saves its memory image.
    virtual bool CanSave() const { return false; }
    // Saves it; false when nothing was written.
    virtual bool Save() { return false; }
    // File > Print (Ctrl+P), enabled while the active view can print; Print asks with the print dialog.
    virtual bool CanPrint() const { return false; }
    virtual void Print() {}
    // View > Theme or View > Zoom changed: the view takes its fonts and sizes again (ViewFont(),
    // CViewZoom::Scaled) and refits its scrolling; it is repainted afterwards.
    virtual void OnLookChanged() {}
    // A view of the program's code (the disassembly, the source) brings the instruction at address into
    // sight; CBrontiumDoc::ShowCodeAt asks every view of the document.
    virtual void ShowCodeAt(uint16_t /*address*/) {}
    // The Help > Manual page that describes the view, as "page" or "page#phrase" (the manual then shows the
    // phrase's first place on the page): what F1 opens while the view is active.
    virtual QString HelpTopic() const;
    // What assistive technology reads of the view (viewaccessible.h): its items, such as a register or a
    // trace line, and the item that has the keyboard focus (-1 for none).
    virtual int AccessibleItemCount() const { return 0; }
    virtual CAccessibleItem AccessibleItem(int index) const;
    virtual int AccessibleFocusItem() const { return -1; }

    // Caption of the child frame that holds the view (the view's own title until it is framed).
    void SetFrameCaption(const QString& caption);

    // Marks the whole view, or a rectangle of it, for repainting at the next flush. The rectangle is in
    // content coordinates: for a scroll area the flush moves it by the scroll position of that moment.
    void RequestRepaint() { m_repaintAll = true; }
    void RequestRepaint(const QRect& rect) {
        // Kept as plain bounds: this runs for every write of a run.
        if (rect.isEmpty()) return;
        m_repaintLeft = std::min(m_repaintLeft, rect.left());
        m_repaintTop = std::min(m_repaintTop, rect.top());
        m_repaintRight = std::max(m_repaintRight, rect.right());
        m_repaintBottom = std::max(m_repaintBottom, rect.bottom());
    }
    // Hands the pending repaint to Qt (update()); called by the document.
    void FlushRepaint();

    // The widget this view is (the other base of the concrete view class).
    QWidget* Widget();

private:
    friend class CBrontiumDoc;
    static constexpr int kNoBound = 1 << 30;

    CBrontiumDoc* m_pDocument = nullptr;
    const clSimulator* m_pMachine = nullptr;
    bool m_repaintAll = false;
    // The pending rectangle; empty while left > right.
    int m_repaintLeft = kNoBound;
    int m_repaintTop = kNoBound;
    int m_repaintRight = -kNoBound;
    int m_repaintBottom = -kNoBound;
};
