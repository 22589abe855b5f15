// The desktop program: the application object on a Qt application.
#include <QApplication>

#include "brontium.h"

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    CBrontiumApp app;
    if (!app.InitInstance()) return 1;
    return qt.exec();
}
