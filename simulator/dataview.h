// A memory data window: a range of memory as a hexadecimal dump, 16 bytes to a row, scrolled with
// CMultiLineHelper. After the view is attached, SetRange gives it its caption and range, e.g.
//   view->SetRange("Internal RAM data", 0xA000, 256);
// A double-click on a byte edits it (CRegisterValue) and tells every view of the document; "Goto..." in
// the context menu scrolls to a typed address, "Watchpoint on XXXX" (on a byte) stops runs that write it. It
// redraws on written memory, at the end of a run and on a reset, never during a run. The context menu
// also switches to 16-bit little-endian words (eight to a row) and adds an ASCII column, each kept in the
// settings for the view's range. Hovering a byte shows it in every format; the bytes the last step or
// run wrote are drawn on a coloured ground while View > Highlight Changes is on.
#pragma once

#include <QFont>
#include <QWidget>

#include "simulator/brontiumview.h"
#include "simulator/linescrollview.h"

class QPainter;

// A memory range that a data window shows, with its caption.
struct DataRange {
    const char* title;
    int base;
    int size;
};

inline constexpr DataRange kExternalRam = {"External RAM data", 0x0000, 0x8000};
inline constexpr DataRange kInternalRam = {"Internal RAM data", 0xA000, 256};

class CDataView : public CLineScrollView, public CBrontiumView {
    Q_OBJECT
public:
    explicit CDataView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;
    bool StandsStillDuringRun() const override { return true; }

    // Caption of the frame, first address and number of bytes (a multiple of 16) of the range.
    void SetRange(const QString& title, int baseAddress, int size);
    // The "Goto..." command: asks for an address in the range and brings its row to the top.
    void OnGoto();
    // Brings the row of address to the top; false, with nothing done, for an address outside the range.
    bool ShowAddress(int address);
    // Draws the visible rows and records the byte columns' bounds.
    void Draw(QPainter& painter);
    // Adds a watchpoint on writes to the byte at address and tells every view.
    void WatchByte(int address);
    // The words display and the ASCII column; each change is kept in the settings.
    bool ShowsWords() const { return m_words; }
    bool ShowsAscii() const { return m_ascii; }
    void SetShowWords(bool on);
    void SetShowAscii(bool on);
    // The tooltip of the byte under a point of the widget; empty elsewhere.
    QString ToolTipAt(QPoint widgetPoint) const;

    static constexpr int kBytesPerRow = 16;

    void OnLookChanged() override;
    QString HelpTopic() const override;
    // The byte at the cursor (the last one clicked; at first the range's first byte) is the one item.
    int AccessibleItemCount() const override { return Machine() ? 1 : 0; }
    CAccessibleItem AccessibleItem(int index) const override;
    int AccessibleFocusItem() const override { return 0; }
    int CursorAddress() const { return m_cursor; }

    int m_lineHeight = 15;
    int m_nofLines = 100;
    int m_baseAddress = 0;
    int m_size = 100 * kBytesPerRow;
    // Left and right x of each byte's digits, as last drawn (in a word, the high byte's come first); a
    // double-click between them edits it.
    int m_columnLeft[kBytesPerRow] = {};
    int m_columnRight[kBytesPerRow] = {};
    // Left x of the ASCII column and the width of one of its characters, as last drawn; 0 without it.
    int m_asciiLeft = 0;
    int m_charWidth = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Fits the scrolling width to the columns shown.
    void MeasureWidth();
    void EditByte(int address);
    // The address of the byte drawn under a point of the widget, or -1.
    int ByteAt(QPoint widgetPoint) const;

    QFont m_font;
    bool m_words = false;
    bool m_ascii = false;
    int m_cursor = 0;
};
