#include "platform/ProcessStart.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace zovek {

QString startEngine(const QString &appDir, const QString &argument)
{
    const QString exe = appDir + QStringLiteral("VIVERODE.exe");
    if (!QFileInfo(exe).isFile())
        return QStringLiteral("The analysis program ") + exe + QStringLiteral(" was not found.");
    // One argument, never through a shell, so blanks and shell characters in names reach it whole.
    if (QProcess::startDetached(exe, {argument}, appDir))
        return {};
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (!wine.isEmpty() && QProcess::startDetached(wine, {exe, argument}, appDir))
        return {};
    return QStringLiteral("The analysis program ") + exe + QStringLiteral(" could not be started.");
}

} // namespace zovek
