#pragma once

#include <QString>

namespace zovek {

// What "&ZOVEK" hands to the engine, worked out from the file chooser's text.
struct EngineRequest
{
    QString baseName;     // the file name without ".DAT"
    QString chooserText;  // what the file chooser holds afterwards
};
EngineRequest engineRequest(const QString &fileChooserText);

// Starts appDir's VIVERODE.exe on one argument without waiting for it, directly or through wine.
// Returns an empty text on success, otherwise why it could not be started.
QString startEngine(const QString &appDir, const QString &argument);

} // namespace zovek
