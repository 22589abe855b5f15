// A path as Qt holds it, in the form the file system and the machine's std::string paths take.
#pragma once

#include <string>

class QString;

std::string LocalPath(const QString& path);
