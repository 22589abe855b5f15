/*
 * Draws the chip icon from one list of shapes and delivers it as a raster image, as SVG text or as
 * a Qt icon. The raster and SVG functions both walk that list, so a changed part reaches both,
 * while a new kind of shape needs a case in each. The Qt icon prepares nothing in advance: its
 * engine calls the raster function on request and handles the step between logical and device
 * pixels.
 */
#include "simulator/appicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <vector>

namespace {

enum class Shape { kRect, kRoundedRect, kEllipse, kLine };

// One shape of the chip on a 32 x 32 grid. A line runs from (x, y) to (x + w, y + h).
struct IconPart {
    Shape m_shape;
    // In grid units; for an ellipse they give the bounding box, not the centre and radii.
    double m_x, m_y, m_w, m_h;
    QRgb m_colour;
};

constexpr double kCornerRadius = 2;
// In grid units too, so it grows with the icon: 3 pixels wide at size 64.
constexpr double kLineWidth = 1.5;

// The chip: pins on all four sides, the package, a green mark and a line across it.
std::vector<IconPart> ChipParts() {
    constexpr QRgb kPin = qRgb(0xB0, 0xB0, 0xB0);
    std::vector<IconPart> parts;
    for (int i = 0; i < 4; ++i) {
        // Pins start at 8, 13, 18 and 23 and are 2 wide, so each row spans 8 to 25, within the
        // package's side of 6 to 26.
        const double at = 8 + i * 5;
        parts.push_back({Shape::kRect, at, 2, 2, 5, kPin});
        parts.push_back({Shape::kRect, at, 25, 2, 5, kPin});
        parts.push_back({Shape::kRect, 2, at, 5, 2, kPin});
        parts.push_back({Shape::kRect, 25, at, 5, 2, kPin});
    }
    // List order is paint order. The package follows the pins and covers their inner ends (the
    // left pins run from 2 to 7, the package starts at 6), and the mark and line must follow the
    // package or it would hide them.
    parts.push_back({Shape::kRoundedRect, 6, 6, 20, 20, qRgb(0x30, 0x30, 0x38)});
    parts.push_back({Shape::kEllipse, 9, 9, 4, 4, qRgb(0, 192, 0)});
    parts.push_back({Shape::kLine, 12, 20, 8, 0, qRgb(0xE0, 0xE0, 0xE0)});
    return parts;
}

}  // namespace

QImage BrontiumIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the background must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates and pen widths are in grid units; at size 16 a pin 2 units wide
    // covers 1 pixel.
    p.scale(size / 32.0, size / 32.0);
    for (const IconPart& part : ChipParts()) {
        const QRectF box(part.m_x, part.m_y, part.m_w, part.m_h);
        const QColor colour(part.m_colour);
        const bool line = part.m_shape == Shape::kLine;
        // Filled shapes get no pen, since an outline would make them larger than their box and
        // unlike the SVG, which gives them no stroke.
        p.setPen(line ? QPen(colour, kLineWidth) : QPen(Qt::NoPen));
        p.setBrush(line ? QBrush() : QBrush(colour));
        switch (part.m_shape) {
            case Shape::kRect:
                p.drawRect(box);
                break;
            case Shape::kRoundedRect:
                p.drawRoundedRect(box, kCornerRadius, kCornerRadius);
                break;
            case Shape::kEllipse:
                p.drawEllipse(box);
                break;
            case Shape::kLine:
                p.drawLine(box.topLeft(), box.bottomRight());
                break;
        }
    }
    return image;
}

QString BrontiumIconSvg() {
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n");
    for (const IconPart& part : ChipParts()) {
        // The name has the form #rrggbb, here #00c000 for the green mark; it carries no alpha, and
        // qRgb colours are opaque.
        const QString colour = QColor(part.m_colour).name();
        switch (part.m_shape) {
            case Shape::kRect:
            case Shape::kRoundedRect: {
                // A radius of 0 gives square corners, so both kinds of rectangle share one
                // element.
                const double radius = part.m_shape == Shape::kRoundedRect ? kCornerRadius : 0;
                svg += QStringLiteral(
                           "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
                           .arg(part.m_x)
                           .arg(part.m_y)
                           .arg(part.m_w)
                           .arg(part.m_h)
                           .arg(radius)
                           .arg(colour);
                break;
            }
            case Shape::kEllipse:
                // SVG wants centre and radii, so the box 9, 9, 4, 4 becomes centre 11, 11 with
                // radii of 2.
                svg += QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\"/>\n")
                           .arg(part.m_x + part.m_w / 2)
                           .arg(part.m_y + part.m_h / 2)
                           .arg(part.m_w / 2)
                           .arg(part.m_h / 2)
                           .arg(colour);
                break;
            case Shape::kLine:
                // QPen's default cap is square.
                svg +=
                    QStringLiteral(
                        "  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\" "
                        "stroke-linecap=\"square\"/>\n")
                        .arg(part.m_x)
                        .arg(part.m_y)
                        .arg(part.m_x + part.m_w)
                        .arg(part.m_y + part.m_h)
                        .arg(colour)
                        .arg(kLineWidth);
                break;
        }
    }
    return svg + QStringLiteral("</svg>\n");
}

namespace {

// Draws the chip afresh at whatever size is asked for, in device pixels, so that title bars, task bars
// and high-density screens get a sharp icon rather than a scaled bitmap. It lists no sizes of its own,
// which tells the platform the icon is scalable.
class ChipIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // rect is in logical pixels: at ratio 2 a 16 x 16 rect asks for a 32 x 32 pixmap, which is
        // drawn back into the same rect at full density.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // size is in device pixels; scale is the device pixel ratio.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        // The shorter side keeps the chip square, and the minimum of 1 avoids a null image, which
        // cannot be painted on.
        QPixmap pixmap =
            QPixmap::fromImage(BrontiumIconImage(std::max(1, std::min(size.width(), size.height()))));
        // This changes only how large the pixmap counts as, not its pixels: 32 pixels at ratio 2
        // lay out as 16.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    // Reports the square that scaledPixmap will produce, 32 x 32 for a request of 48 x 32.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    // The engine has no fields, so a new one is a complete copy.
    QIconEngine* clone() const override { return new ChipIconEngine; }
    QString key() const override { return QStringLiteral("BrontiumChip"); }
    bool isNull() override { return false; }
};

}  // namespace

QIcon BrontiumIcon() {
    // QIcon takes ownership of the engine and deletes it.
    return QIcon(new ChipIconEngine);
}
