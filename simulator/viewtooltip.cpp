/*
 * Takes down a tooltip left from an earlier point when the new one has no text.
 */
#include "simulator/viewtooltip.h"

#include <QHelpEvent>
#include <QToolTip>

bool ShowViewToolTip(const QHelpEvent& help, QWidget* widget, const QString& text) {
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help.globalPos(), text, widget);
    return true;
}
