// The "RAM LEDs" window: every bit of internal RAM (0xA000-0xA0FF) as a lamp, red for 1 and light grey
// for 0, 32 lamps across (four bytes, least significant bit on the left of each) and 64 rows down, with
// a black grid every eight lamps. It follows memory writes byte by byte, also during a run, by asking
// to repaint only the eight lamps of each written internal-RAM byte (or the rows of a written range);
// a reset repaints it whole. Hovering a lamp shows its byte in every format. During a run at a set speed
// (with View > Highlight Changes on) each written byte gets an outline that fades out over kFadeMs.
#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <array>

#include "simulator/brontiumview.h"
#include "simulator/contentscrollarea.h"

class QPainter;

class CRAMledsView : public CContentScrollArea, public CBrontiumView {
    Q_OBJECT
public:
    explicit CRAMledsView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;

    // Draws the lamps that meet clip (content coordinates) and the whole grid.
    void Draw(QPainter& painter, const QRect& clip);
    // The tooltip of the lamp under a point of the viewport; empty elsewhere.
    QString ToolTipAt(QPoint viewportPoint) const;

    // Side of the square cell of one lamp at 100 % zoom, and at the present zoom.
    static constexpr int kLedSize = 10;
    static int LedSize();
    static constexpr int kLedsAcross = 32;
    static constexpr int kLedsDown = 64;
    static QSize DrawingSize() { return {kLedsAcross * LedSize(), kLedsDown * LedSize()}; }

    // The eight lamps of the internal-RAM byte at address, in content coordinates.
    static QRect ByteRect(int address);
    // The lamps of the internal-RAM bytes first to last, as one rectangle.
    static QRect BytesRect(int first, int last);

    void OnLookChanged() override;
    QString HelpTopic() const override;
    // One item per row of lamps (four bytes); the row at the cursor (the last one clicked) is the focused
    // one.
    int AccessibleItemCount() const override { return Machine() ? kLedsDown : 0; }
    CAccessibleItem AccessibleItem(int index) const override;
    int AccessibleFocusItem() const override { return m_cursorRow; }
    // How long the outline of a byte written during a set-speed run takes to fade out.
    static constexpr int kFadeMs = 800;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Repaints the outlines still fading; stops once none is left.
    void OnFadeTick();
    // The outline of the byte at offset (0-based in internal RAM) as its age leaves it; 0 = none.
    int OutlineAlpha(int offset) const;

    int m_cursorRow = 0;
    QElapsedTimer m_clock;
    QTimer m_fadeTimer;
    // When each internal-RAM byte was last written during a set-speed run, in m_clock's milliseconds;
    // -1 for none fading.
    std::array<qint64, 0x100> m_writtenAt;
};
