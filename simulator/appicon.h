// The application's icon (title bars, task bar, About box): a chip drawn in code, so the program needs
// no image files.
#pragma once

#include <QIcon>

QIcon BrontiumIcon();
