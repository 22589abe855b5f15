/*
 * Multiplies before the integer division, so a unit's fraction is lost once, in the final pixel
 * count.
 */
#include "simulator/dialogunits.h"

#include <QFontMetrics>
#include <QWidget>

int DialogUnitsX(const QWidget& dialog, int units) {
    return units * dialog.fontMetrics().averageCharWidth() / 4;
}

int DialogUnitsY(const QWidget& dialog, int units) {
    return units * dialog.fontMetrics().height() / 8;
}
