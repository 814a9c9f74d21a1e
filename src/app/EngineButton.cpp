#include "app/Application.h"
#include "app/EngineLauncher.h"
#include "app/frmZOVEK.h"
#include "platform/Chooser.h"

#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace zovek {

EngineRequest engineRequest(const QString &fileChooserText)
{
    if (fileChooserText.right(4).toUpper() == QLatin1String(".DAT"))
        return {fileChooserText.chopped(4), fileChooserText};
    return {fileChooserText, fileChooserText + QStringLiteral(".DAT")};
}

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

void Application::wireEngine()
{
    frmZOVEK *m = m_main.get();
    m->cmdANALYSIS->setEnabled(true);
    QObject::connect(m->cmdANALYSIS, &QPushButton::clicked, m, [this, m] {
        const EngineRequest req = engineRequest(m->cmbFileName->text());
        m->cmbFileName->setText(req.chooserText);
        const QString problem = startEngine(m->AppDir, m->MainDataPath + req.baseName);
        if (!problem.isEmpty())
            m_ctx.prompts.message(problem + QStringLiteral("  Please put VIVERODE.exe in the folder of ZOVEK."));
    });
}

} // namespace zovek
