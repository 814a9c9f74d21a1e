#pragma once

#include <QString>

#include <string>

namespace zovek {

// File and folder names pass between the windows and the file system in the file system's
// own encoding (QFile::encodeName and decodeName), never as bare UTF-8.
std::string nativeName(const QString &name);
QString shownName(const std::string &name);

} // namespace zovek
