#pragma once

#include "platform/core/Printer.h"

#include <QString>

namespace zovek {

class Prompts;

// Tells the user once how a printout ended: the file it went to, or that `what` ("The text")
// could not be printed and why, with what to do before choosing `command` ("Print") again when
// there is such a command, or what else the user should know of the file. A printout that went
// to a printer, or sent nothing, is not told.
void tellPrintout(Prompts &prompts, const PrintoutEnd &end, const QString &what, const QString &command = {});

} // namespace zovek
