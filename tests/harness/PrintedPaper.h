#pragma once

#include "platform/Printer.h"

#include <QString>

#include <cstring>

namespace zovek {

// The one message of a printout that could not be written to `file` in the data folder: what
// failed ("The text"), the host's reason for errno `err`, and the command to choose again.
inline QString printoutFileFailed(const QString &what, const QString &file, int err, const QString &command)
{
    return what + QStringLiteral(" could not be printed: no printer is set up, and the printout cannot be written to ") +
           file + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)) +
           QStringLiteral("\n\nChoose a data folder that can be written to on the main screen, or set up a printer, "
                          "and choose %1 again.")
               .arg(command);
}

} // namespace zovek
