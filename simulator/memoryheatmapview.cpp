/*
 * Refresh turns the machine's read and write counts into a 256x256 image, and painting scales that
 * stored image without looking at the counts again. Zooming therefore changes the drawn size and
 * the scroll range but not the image. Draw works in content coordinates and serves both the window
 * and the exported PNG. Mouse positions go the other way through AddressAt, whose result feeds the
 * tooltip and the opening of a data window.
 */
#include "simulator/memoryheatmapview.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "simulator/brontiumdoc.h"
#include "simulator/dataview.h"
#include "simulator/heatcolours.h"
#include "simulator/hextext.h"
#include "simulator/localpath.h"
#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/showview.h"
#include "simulator/viewtooltip.h"
#include "tools/fileio/safe_file_write.h"

namespace {

// Left and right of the picture the regions are marked by stripes of their colour, which never hide a
// byte the way a line drawn over the picture would at a small zoom.
constexpr int kMargin = 6;
// Narrower than the margin, which leaves 2 pixels of ground between a stripe and the picture on
// both sides.
constexpr int kStripe = 4;

// The regions of the memory map, each whole rows of the picture but internal RAM, which is one row.
struct Region {
    int first;
    // Inclusive, so a region's size is last - first + 1.
    int last;
    HeatColour colour;
};
// The entries follow one another without a gap from 0x0000 to 0xFFFF, so the stripes run along the
// full height of the picture.
constexpr Region kRegions[] = {
    {0x0000, 0x7FFF, HeatColour::ExternalRam}, {0x8000, 0x8FFF, HeatColour::Peripherals},
    {0x9000, 0x9FFF, HeatColour::Invalid},     {0xA000, 0xA0FF, HeatColour::InternalRam},
    {0xA100, 0xFFFF, HeatColour::Invalid},
};

// counts must hold kMemorySize elements. The result is 0 while nothing has been counted.
int64_t Hottest(const int64_t* counts) {
    return *std::max_element(counts, counts + clSimulator::kMemorySize);
}

}  // namespace

// The 32-bit format matters to Refresh, which writes the rows as QRgb values. Until the first
// Refresh the picture is plain ground colour; SetZoom gives the scroll area its first content
// size.
CMemoryHeatMapView::CMemoryHeatMapView(QWidget* parent)
    : CContentScrollArea(parent), m_picture(kSide, kSide, QImage::Format_RGB32) {
    setWindowTitle(QStringLiteral("Memory Heat Map"));
    m_picture.fill(CHeatColours::Of(HeatColour::Ground));
    SetZoom(m_zoom);
}

void CMemoryHeatMapView::OnInitialUpdate() {
    SetFrameCaption(QStringLiteral("Memory Heat Map"));
    Refresh();
}

void CMemoryHeatMapView::OnUpdate(const clChangeHint* hint) {
    // Updates without a hint, without a machine or while the view stands still are passed over;
    // the hint for the run's end then brings the picture up to date.
    if (!hint || !Machine() || StandingStill()) return;
    if (hint->m_pcChanged || hint->m_runEnded || hint->m_wentBack || hint->m_reset || hint->m_profileChanged)
        Refresh();
}

void CMemoryHeatMapView::Refresh() {
    const clSimulator* sim = Machine();
    if (!sim) return;
    const int64_t* reads = sim->Profile().m_reads;
    const int64_t* writes = sim->Profile().m_writes;
    // Reads and writes each have their own maximum, so that a byte's reads are measured against
    // reads and its writes against writes.
    const int64_t hottestRead = Hottest(reads);
    const int64_t hottestWrite = Hottest(writes);
    for (int row = 0; row < kSide; ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_picture.scanLine(row));
        for (int column = 0; column < kSide; ++column) {
            // 256 rows of 256 bytes cover the 64 KiB exactly: address 0xA010 lies in row 160,
            // column 16.
            const int address = row * kSide + column;
            line[column] = CHeatColours::Memory(CHeatColours::Heat(reads[address], hottestRead),
                                                CHeatColours::Heat(writes[address], hottestWrite))
                               .rgb();
        }
    }
    RequestRepaint();
}

void CMemoryHeatMapView::SetZoom(int zoom) {
    // Clamping here lets the wheel and the menu ask for one step more or less without checking the
    // limits.
    m_zoom = std::clamp(zoom, 1, kMaxZoom);
    // The margins do not grow with the zoom: at zoom 2 the content is 256 * 2 + 12 = 524 pixels
    // square.
    SetContentSize(QSize(kSide * m_zoom + 2 * kMargin, kSide * m_zoom + 2 * kMargin));
    viewport()->update();
}

void CMemoryHeatMapView::Draw(QPainter& painter) const {
    painter.fillRect(QRect(QPoint(0, 0), ContentSize()), CHeatColours::Of(HeatColour::Ground));
    painter.drawImage(QRect(kMargin, kMargin, kSide * m_zoom, kSide * m_zoom), m_picture);
    for (const Region& region : kRegions) {
        // The division comes first to give a whole row, which is then scaled: 0x8000 is row 128,
        // so at zoom 2 its stripe starts at 6 + 256 = 262.
        const int top = kMargin + region.first / kSide * m_zoom;
        // Rounds up to whole rows: the 256 bytes of internal RAM give (256 + 255) / 256 = 1 row.
        const int height = (region.last - region.first + 1 + kSide - 1) / kSide * m_zoom;
        const QColor colour = CHeatColours::Of(region.colour);
        painter.fillRect(0, top, kStripe, height, colour);
        painter.fillRect(kMargin + kSide * m_zoom + kMargin - kStripe, top, kStripe, height, colour);
    }
}

void CMemoryHeatMapView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // The viewport can be larger than the content, so the ground is painted over all of it before
    // the origin moves with scrolling.
    painter.fillRect(viewport()->rect(), CHeatColours::Of(HeatColour::Ground));
    painter.translate(-ContentOffset());
    Draw(painter);
}

QImage CMemoryHeatMapView::Drawing() const {
    // A new QImage has undefined pixels; Draw begins by filling the whole content area. The size
    // is that of the content, not of the visible part.
    QImage image(ContentSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    Draw(painter);
    return image;
}

int CMemoryHeatMapView::AddressAt(QPoint viewportPoint) const {
    const QPoint point = viewportPoint + ContentOffset() - QPoint(kMargin, kMargin);
    // Tested before dividing, because integer division rounds toward zero and would put a point
    // just left of or above the picture in column or row 0.
    if (point.x() < 0 || point.y() < 0) return -1;
    const int column = point.x() / m_zoom;
    const int row = point.y() / m_zoom;
    if (column >= kSide || row >= kSide) return -1;
    // At zoom 2 and unscrolled, the viewport point (10, 8) is (4, 2) within the picture, so column
    // 2, row 1, address 258.
    return row * kSide + column;
}

QString CMemoryHeatMapView::ToolTipAt(QPoint viewportPoint) const {
    const int address = AddressAt(viewportPoint);
    const clSimulator* sim = Machine();
    if (address < 0 || !sim) return {};
    const std::string label = sim->Symbols().Describe(static_cast<uint16_t>(address));
    QString text = QStringLiteral("0x") + Hex(static_cast<uint16_t>(address));
    if (!label.empty()) text += QLatin1Char(' ') + QString::fromStdString(label);
    // The counts come straight from the machine, so they can be newer than the colours under the
    // pointer.
    return text + QStringLiteral("\nReads: %1\nWrites: %2")
                      .arg(sim->Profile().m_reads[address])
                      .arg(sim->Profile().m_writes[address]);
}

bool CMemoryHeatMapView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return CContentScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    return ShowViewToolTip(*help, viewport(), ToolTipAt(help->pos()));
}

void CMemoryHeatMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OpenDataAt(AddressAt(event->position().toPoint()));
}

void CMemoryHeatMapView::wheelEvent(QWheelEvent* event) {
    // Without Ctrl the wheel scrolls as in the base class.
    if (!(event->modifiers() & Qt::ControlModifier)) return CContentScrollArea::wheelEvent(event);
    SetZoom(m_zoom + (event->angleDelta().y() > 0 ? 1 : -1));
}

void CMemoryHeatMapView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* zoomIn = menu.addAction(QStringLiteral("Zoom In"));
    QAction* zoomOut = menu.addAction(QStringLiteral("Zoom Out"));
    menu.addSeparator();
    QAction* exportPng = menu.addAction(QStringLiteral("Export PNG..."));
    zoomIn->setEnabled(m_zoom < kMaxZoom);
    zoomOut->setEnabled(m_zoom > 1);
    // Null when the menu is dismissed, and then none of the comparisons below holds.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == zoomIn) SetZoom(m_zoom + 1);
    if (chosen == zoomOut) SetZoom(m_zoom - 1);
    if (chosen == exportPng) ExportPng();
}

CDataView* CMemoryHeatMapView::OpenDataAt(int address) {
    const DataRange* range = nullptr;
    for (const DataRange* candidate : {&kExternalRam, &kInternalRam})
        if (address >= candidate->base && address < candidate->base + candidate->size) range = candidate;
    CBrontiumDoc* doc = GetDocument();
    // Data windows open in the MDI area this view stands in; a view outside a subwindow has none,
    // and nothing is opened.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!range || !doc || !area) return nullptr;
    // The first lambda recognises an open data window by its base address; the second gives a
    // newly opened one its range.
    CDataView* data = ShowView<CDataView>(
        *doc, *area, [range](const CDataView& view) { return view.m_baseAddress == range->base; },
        [range](CDataView& opened) {
            opened.SetRange(QLatin1String(range->title), range->base, range->size);
        });
    if (data) data->ShowAddress(address);
    return data;
}

void CMemoryHeatMapView::ExportPng() {
    const QString path = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("heatmap.png"),
                                                      QStringLiteral("PNG images (*.png);;All files (*)"));
    // The path is empty when the dialog is cancelled.
    if (!path.isEmpty()) WritePngFile(path);
}

bool CMemoryHeatMapView::WritePngFile(const QString& path) {
    // The PNG is encoded in memory first, so the file is written in one call from complete data.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Drawing().save(&buffer, "PNG");
    std::string error;
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    if (WriteFileSafely(LocalPath(path),
                        std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), error))
        return true;
    if (CBrontiumDoc* doc = GetDocument()) {
        // Both texts go into one arg call, so a path that itself contains %2 is not filled in.
        // Without a document the failure is reported by the return value alone.
        doc->ShowMessage(QStringLiteral("Could not save the heat map to %1: %2")
                             .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error))
                             .toUtf8()
                             .constData());
    }
    return false;
}
