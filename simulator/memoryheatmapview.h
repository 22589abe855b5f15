// The "Memory Heat Map" window: the 64 KiB as a 256x256 picture, one pixel a byte (address = row * 256
// + column), zoomed 1 to 8 times. A byte's colour shows its reads and writes counted while Debug >
// Profile is on, each kind in its own colour, brighter the more it was accessed (CHeatColours); the
// regions of the memory map are marked by stripes of their colour on either side. Hovering a byte shows its
// address, label and counts; a click in external or internal RAM shows that byte in the document's data
// window of the range (opening one when none is open). The context menu zooms and exports the picture as a
// PNG file. It stands still during a run and follows steps, the run's end, going back, loads and Stats Reset.
#pragma once

#include <QImage>

#include "simulator/brontiumview.h"
#include "simulator/contentscrollarea.h"

class CDataView;

class CMemoryHeatMapView : public CContentScrollArea, public CBrontiumView {
    Q_OBJECT
public:
    static constexpr int kSide = 256;
    static constexpr int kMaxZoom = 8;

    explicit CMemoryHeatMapView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnUpdate(const clChangeHint* hint) override;
    bool StandsStillDuringRun() const override { return true; }

    // Makes the picture afresh from the machine's counts.
    void Refresh();
    // The picture at one pixel a byte, without the region stripes.
    const QImage& Picture() const { return m_picture; }
    int Zoom() const { return m_zoom; }
    void SetZoom(int zoom);
    // The byte under a point of the viewport, or -1.
    int AddressAt(QPoint viewportPoint) const;
    QString ToolTipAt(QPoint viewportPoint) const;
    // Shows address in the data window of its RAM; null (nothing done) outside external and internal RAM.
    CDataView* OpenDataAt(int address);
    // The picture as drawn, region stripes included, at the present zoom.
    QImage Drawing() const;
    // Asks for a file name and writes the drawing there.
    void ExportPng();
    // Writes the drawing as PNG to path whole or not at all; false, after a message, when it could not.
    bool WritePngFile(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Draw(QPainter& painter) const;

    QImage m_picture;
    int m_zoom = 2;
};
