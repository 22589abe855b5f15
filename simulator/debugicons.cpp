/*
 * Draws toolbar icons from a table of simple shapes whenever Qt asks for a pixmap. DebugIcon looks
 * up the command's table entry and wraps it in an icon engine; the engine passes each request
 * through scaledPixmap to DrawIcon, which scales the shapes to the wanted size. Engines refer to
 * the static table and own no drawing data, so copies of an icon share the same entry.
 */
#include "simulator/debugicons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <initializer_list>

namespace {

// One filled shape on a 16 x 16 grid: a triangle, or a rectangle given by two corners.
struct IconShape {
    enum class Kind { kTriangle, kRect };
    Kind m_kind;
    double m_x1, m_y1, m_x2, m_y2, m_x3, m_y3;
};

constexpr IconShape Triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
    return {IconShape::Kind::kTriangle, x1, y1, x2, y2, x3, y3};
}
// The third corner is unused for a rectangle and is filled with zeros.
constexpr IconShape Rect(double left, double top, double right, double bottom) {
    return {IconShape::Kind::kRect, left, top, right, bottom, 0, 0};
}

struct CommandIcon {
    Command m_command;
    QRgb m_colour;
    // The list does not own its shapes. Their array lasts as long as the table because the entries
    // are brace-initialised in place, so an entry should not be built from a temporary list.
    std::initializer_list<IconShape> m_shapes;
    // Reset adds a ring that turns back on itself around its shapes.
    bool m_ring = false;
};

// clang-format off
const CommandIcon kIcons[] = {
    {Command::Run, qRgb(0x20, 0xA0, 0x30), {Triangle(4, 2, 14, 8, 4, 14)}},
    {Command::Step, qRgb(0x20, 0x60, 0xC0), {Triangle(2, 3, 9, 8, 2, 13), Rect(11, 3, 13.5, 13)}},
    // Over the call (the bar below) to the next instruction; out of the subroutine (the box) and up.
    {Command::StepOver, qRgb(0x20, 0x60, 0xC0), {Triangle(3, 2, 11, 6, 3, 10), Rect(2, 11.5, 14, 14)}},
    {Command::StepOut, qRgb(0x20, 0x60, 0xC0),
     {Triangle(8, 1.5, 13, 7, 3, 7), Rect(6.75, 7, 9.25, 11), Rect(2, 12, 14, 14.5)}},
    {Command::StepBack, qRgb(0xD0, 0x80, 0x10), {Rect(2.5, 3, 5, 13), Triangle(14, 3, 7, 8, 14, 13)}},
    {Command::RunBack, qRgb(0xD0, 0x80, 0x10), {Triangle(8, 3, 1, 8, 8, 13), Triangle(15, 3, 8, 8, 15, 13)}},
    {Command::Halt, qRgb(0xC8, 0x20, 0x20), {Rect(3, 3, 13, 13)}},
    {Command::Reset, qRgb(0x50, 0x50, 0x60), {Triangle(1.5, 2, 7.5, 2, 4.5, 7.5)}, true},
};
// clang-format on

const CommandIcon* IconOf(Command command) {
    // The result points into the static table, so callers may keep it and must not delete it.
    for (const CommandIcon& icon : kIcons)
        if (icon.m_command == command) return &icon;
    return nullptr;
}

QImage DrawIcon(const CommandIcon& icon, int size, bool enabled) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before shapes are blended onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes stay in grid units from here on. At size 24 the scale is 1.5, so the tip of the Run
    // triangle at (14, 8) lands on (21, 12).
    p.scale(size / 16.0, size / 16.0);
    // A disabled command's icon is grey and faint.
    const QColor colour = enabled ? QColor(icon.m_colour) : QColor(0xA0, 0xA0, 0xA0, 0xB0);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const IconShape& shape : icon.m_shapes) {
        if (shape.m_kind == IconShape::Kind::kRect) {
            p.drawRect(QRectF(QPointF(shape.m_x1, shape.m_y1), QPointF(shape.m_x2, shape.m_y2)));
        } else {
            const QPointF corners[] = {
                {shape.m_x1, shape.m_y1}, {shape.m_x2, shape.m_y2}, {shape.m_x3, shape.m_y3}};
            p.drawPolygon(corners, 3);
        }
    }
    if (icon.m_ring) {
        QPainterPath ring;
        // Moving to the arc's start first avoids a line from the origin. The start at 135 degrees,
        // upper left, lies under the triangle, which serves as the arrowhead; sweeping 300 degrees
        // clockwise ends at 195 degrees and leaves a gap of 60 on the left.
        ring.arcMoveTo(QRectF(2.5, 2.5, 11, 11), 135);
        ring.arcTo(QRectF(2.5, 2.5, 11, 11), 135, -300);
        p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap));
        // Without this the brush set for the shapes would fill the area inside the arc.
        p.setBrush(Qt::NoBrush);
        p.drawPath(ring);
    }
    return image;
}

// Draws the icon afresh at whatever size is asked for, in device pixels.
class DebugIconEngine : public QIconEngine {
public:
    explicit DebugIconEngine(const CommandIcon& icon) : m_icon(icon) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // On a display with ratio 2, a 16 x 16 rectangle asks for a 32 x 32 image, so the drawing
        // uses every device pixel. A painter without a device counts as ratio 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // size is in device pixels; scale is the device pixel ratio.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        // The shorter side keeps the icon square, and the lower limit of 1 avoids a null image and
        // a failing painter for an empty size.
        const int side = std::max(1, std::min(size.width(), size.height()));
        QPixmap pixmap = QPixmap::fromImage(DrawIcon(m_icon, side, mode != QIcon::Disabled));
        // The ratio changes only the logical size: 32 pixels at ratio 2 are laid out as 16.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QIconEngine* clone() const override { return new DebugIconEngine(m_icon); }
    QString key() const override { return QStringLiteral("BrontiumDebug"); }
    bool isNull() override { return false; }

private:
    // A reference is enough because the entry is in the static table; an engine made for a local
    // CommandIcon would outlive it.
    const CommandIcon& m_icon;
};

}  // namespace

// QIcon takes ownership of the new engine and deletes it with its last copy.
QIcon DebugIcon(Command command) {
    const CommandIcon* icon = IconOf(command);
    return icon ? QIcon(new DebugIconEngine(*icon)) : QIcon();
}
