/*
 * Tells the user how a printout ended: on failure, what failed, the reason and any advice; on
 * success, the PDF file's path when the job went to a file, and nothing otherwise.
 */
#include "platform/PrintoutNotice.h"

#include "platform/Prompts.h"

namespace zovek {

void tellPrintout(Prompts &prompts, const PrintoutEnd &end, const QString &what, const QString &advice)
{
    if (!end.ok()) {
        QString text = what + QStringLiteral(" could not be printed: ") + QString::fromStdString(end.failure);
        if (!advice.isEmpty())
            text += QStringLiteral("\n\n") + advice;
        prompts.message(text);
    } else if (!end.file.empty()) {
        prompts.message(QStringLiteral("The printout was written to ") + QString::fromStdString(end.file));
    }
}

} // namespace zovek
