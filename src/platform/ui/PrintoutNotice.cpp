/*
 * Tells the user, through the given prompts, how a printout ended: a failure with its cause and,
 * when a command is named, what to do before trying again; otherwise the file written, or nothing
 * when no file was named.
 */
#include "platform/ui/PrintoutNotice.h"

#include "platform/save/NativeName.h"
#include "platform/ui/Prompts.h"

namespace zovek {

void tellPrintout(Prompts &prompts, const PrintoutEnd &end, const QString &what, const QString &command)
{
    // A failure is told first and alone, even when the end also names a file.
    if (!end.ok()) {
        QString text = what + QStringLiteral(" could not be printed: ") + QString::fromStdString(end.failure);
        // With no printer the fault lies with the data folder the file was to go to.
        if (!command.isEmpty())
            text += (end.toFile ? QStringLiteral("\n\nChoose a data folder that can be written to on the main screen, "
                                                 "or set up a printer, and choose %1 again.")
                                : QStringLiteral("\n\nCheck the printer and choose %1 again."))
                        .arg(command);
        prompts.message(text);
    } else if (!end.file.empty()) {
        QString text = QStringLiteral("The printout was written to ") + shownName(end.file);
        // The note, shown as a name, follows on a line of its own.
        if (!end.note.empty())
            text += QLatin1Char('\n') + shownName(end.note);
        prompts.message(text);
    }
}

} // namespace zovek
