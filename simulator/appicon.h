// The application's icon (title bars, task bar, About box): a chip drawn in code, so the program needs
// no image files. The installed icons are made from the same drawing: BrontiumIconImage at each size
// of the icon theme and BrontiumIconSvg for the scalable one.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// Drawn at every size and device pixel ratio it is asked for.
QIcon BrontiumIcon();
QImage BrontiumIconImage(int size);
QString BrontiumIconSvg();
