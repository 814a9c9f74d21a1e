#pragma once

#include "platform/ui/ProcessStart.h"

#include <QString>

namespace zovek {

// What "&ZOVEK" hands to the engine, worked out from the file chooser's text.
struct EngineRequest
{
    QString baseName;     // the file name without ".DAT"
    QString chooserText;  // what the file chooser holds afterwards
};
EngineRequest engineRequest(const QString &fileChooserText);

// What the user is told of a start of appDir's engine; empty when it started. Only a missing
// engine is one that the user is asked to put in place.
QString engineStartMessage(const QString &appDir, const EngineStart &start);

} // namespace zovek
