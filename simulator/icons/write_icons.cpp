// Writes the application's icon into an icon-theme tree for installing:
//     brontium-write-icons DIR NAME
// writes DIR/hicolor/NxN/apps/NAME.png at each usual size and DIR/hicolor/scalable/apps/NAME.svg, all
// drawn by the code that draws the window icon. No display is needed.
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

#include "simulator/appicon.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool WriteIn(const QString& folder, const QString& file, const auto& write) {
    if (!QDir().mkpath(folder) || !write(folder + QLatin1Char('/') + file)) {
        std::fprintf(stderr, "brontium-write-icons: cannot write %s/%s\n", qPrintable(folder),
                     qPrintable(file));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("Usage: brontium-write-icons DIR NAME\n", stderr);
        return 2;
    }
    const QString root = QFile::decodeName(argv[1]) + QStringLiteral("/hicolor/");
    const QString name = QString::fromUtf8(argv[2]);
    for (int size : kSizes) {
        const QString folder = root + QStringLiteral("%1x%1/apps").arg(size);
        if (!WriteIn(folder, name + QStringLiteral(".png"),
                     [size](const QString& path) { return BrontiumIconImage(size).save(path, "PNG"); }))
            return 1;
    }
    const bool svgWritten = WriteIn(root + QStringLiteral("scalable/apps"), name + QStringLiteral(".svg"),
                                    [](const QString& path) {
                                        QFile file(path);
                                        return file.open(QIODevice::WriteOnly) &&
                                               file.write(BrontiumIconSvg().toUtf8()) >= 0 && file.flush();
                                    });
    return svgWritten ? 0 : 1;
}
