#include "appicon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap ChipPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // Pins on all four sides.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    for (int i = 0; i < 4; ++i) {
        const int at = 8 + i * 5;
        p.drawRect(at, 2, 2, 5);
        p.drawRect(at, 25, 2, 5);
        p.drawRect(2, at, 5, 2);
        p.drawRect(25, at, 5, 2);
    }
    // The package, with a green mark.
    p.setBrush(QColor(0x30, 0x30, 0x38));
    p.drawRoundedRect(6, 6, 20, 20, 2, 2);
    p.setBrush(QColor(0, 192, 0));
    p.drawEllipse(9, 9, 4, 4);
    p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1.5));
    p.drawLine(12, 20, 20, 20);
    return pixmap;
}

}  // namespace

QIcon BrontiumIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addPixmap(ChipPixmap(size));
    return icon;
}
