#pragma once

#include "RecordingPaper.h"

#include <QString>

#include <cstring>

namespace zovek {

// The first line the host printer drew that does not lie wholly inside a page's printable
// area, described; nothing when every line does. A printout that drew no line is a fault too.
inline QString lineOffThePage(const PaperRecord &paper)
{
    if (paper.lines.empty())
        return QStringLiteral("no line was drawn");
    for (const PaperRecord::Line &line : paper.lines)
        if (line.left < 0 || line.top < 0 || line.right > paper.width || line.bottom > paper.height)
            return QStringLiteral("\"%1\" on sheet %2 covers %3..%4 across and %5..%6 down, the page %7 by %8")
                .arg(QString::fromStdString(line.text))
                .arg(line.sheet + 1)
                .arg(line.left)
                .arg(line.right)
                .arg(line.top)
                .arg(line.bottom)
                .arg(paper.width)
                .arg(paper.height);
    return {};
}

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
