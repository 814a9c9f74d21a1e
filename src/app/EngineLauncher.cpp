#include "app/EngineLauncher.h"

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

} // namespace zovek
