/*
 * Makes the views' zoomed fixed-pitch font and draws text by its top edge.
 */
#include "simulator/viewtext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include "simulator/viewzoom.h"

QFont ViewFont() {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(CViewZoom::Scaled(15));
    return font;
}

void DrawTextTopLeft(QPainter& painter, int x, int y, const QString& text) {
    // drawText expects the baseline, which lies one ascent below the top.
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}
