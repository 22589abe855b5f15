// Text drawing shared by the views: the fixed-pitch face 15 pixels high, and text placed by the top-left
// corner of its cell (as the views lay out rows on a 15-pixel grid) rather than by its baseline.
//   m_font = ViewFont();
//   DrawTextTopLeft(painter, 0, row * 15, QString::asprintf("%04X :", address));
#pragma once

#include <QFont>

class QPainter;
class QString;

// A fixed-pitch face 15 pixels high at 100 % zoom (viewzoom.h), normal weight.
QFont ViewFont();

// Draws text with the top-left corner of its cell at (x, y), in the painter's current font and pen.
void DrawTextTopLeft(QPainter& painter, int x, int y, const QString& text);
