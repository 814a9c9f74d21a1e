#pragma once

#include "platform/ui/ProcessStart.h"

#include <QString>

class QWidget;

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

// What the user is told when there is no data file to start on, or when an engine runs on it or
// its window is still open.
QString noDataFileMessage();
QString engineRunsMessage(const QString &dataFile);
QString engineShownMessage(const QString &dataFile);

// Where window stands, as the engine's window reads it to open beside it.
QString windowPlace(const QWidget *window);

} // namespace zovek
