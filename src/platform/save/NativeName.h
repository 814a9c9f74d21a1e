#pragma once

#include <QString>

#include <string>

namespace zovek {

// File and folder names pass between the windows and the file system as the file system's own
// bytes. Names are UTF-8 here; a byte that is not part of valid UTF-8 is carried in the window
// text as the lone surrogate U+DC80..U+DCFF, so every name survives the round trip unchanged.
std::string nativeName(const QString &name);
QString shownName(const std::string &name);

// True when Qt's own file classes can reach the name: it is valid UTF-8.
bool qtCanReach(const std::string &name);

} // namespace zovek
