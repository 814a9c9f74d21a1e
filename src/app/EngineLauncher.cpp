#include "app/EngineLauncher.h"

#include "platform/ui/EngineHandOver.h"

#include <QWidget>

namespace zovek {

EngineRequest engineRequest(const QString &fileChooserText)
{
    if (fileChooserText.right(4).toUpper() == QLatin1String(".DAT"))
        return {fileChooserText.chopped(4), fileChooserText};
    return {fileChooserText, fileChooserText + QStringLiteral(".DAT")};
}

QString engineStartMessage(const QString &appDir, const EngineStart &start)
{
    const QString exe = appDir + QStringLiteral("VIVERODE.exe");
    switch (start.outcome) {
    case EngineStart::Outcome::Started:
        return {};
    case EngineStart::Outcome::Missing:
        return QStringLiteral("The analysis program ") + exe +
               QStringLiteral(" was not found.  Please put VIVERODE.exe in the folder of ZOVEK.");
    case EngineStart::Outcome::Unknown:
        return QStringLiteral("The analysis program ") + exe + QStringLiteral(" may not have started: ") + start.reason +
               QLatin1Char('.');
    case EngineStart::Outcome::Failed:
        break;
    }
    return QStringLiteral("The analysis program ") + exe + QStringLiteral(" could not be started: ") + start.reason;
}

QString noDataFileMessage()
{
    return QStringLiteral("Please choose the data file to analyse in the File Name box first.");
}

QString engineRunsMessage(const QString &dataFile)
{
    return QStringLiteral("The analysis of ") + dataFile +
           QStringLiteral(" is still running; its window shows how far it has come.");
}

QString engineShownMessage(const QString &dataFile)
{
    return QStringLiteral("The analysis of ") + dataFile +
           QStringLiteral(" has ended, and its window is still open.  Please close that window, then press ZOVEK "
                          "to run the analysis again.");
}

QString windowPlace(const QWidget *window)
{
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    return placeText({frame, QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                      frame.right() - inner.right(), frame.bottom() - inner.bottom())});
}

} // namespace zovek
