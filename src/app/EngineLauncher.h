#pragma once

#include "platform/ProcessStart.h"

#include <QString>

namespace zovek {

// What "&ZOVEK" hands to the engine, worked out from the file chooser's text.
struct EngineRequest
{
    QString baseName;     // the file name without ".DAT"
    QString chooserText;  // what the file chooser holds afterwards
};
EngineRequest engineRequest(const QString &fileChooserText);

} // namespace zovek
