/*
 * Encodes the path as Qt does for its own file access.
 */
#include "simulator/localpath.h"

#include <QFile>

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
