#pragma once

#include <QString>

namespace zovek {

// Starts appDir's VIVERODE.exe on one argument without waiting for it, directly or through wine.
// Returns an empty text on success, otherwise why it could not be started.
QString startEngine(const QString &appDir, const QString &argument);

} // namespace zovek
