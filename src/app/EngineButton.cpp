#include "app/Application.h"
#include "app/EngineLauncher.h"
#include "app/frmZOVEK.h"
#include "platform/save/NativeName.h"
#include "platform/ui/Chooser.h"
#include "platform/ui/EngineHandOver.h"

#include <QPushButton>

namespace zovek {

void Application::wireEngine()
{
    frmZOVEK *m = m_main.get();
    m->cmdANALYSIS->setEnabled(true);
    QObject::connect(m->cmdANALYSIS, &QPushButton::clicked, m, [this, m] {
        const EngineRequest req = engineRequest(m->cmbFileName->text());
        // Without a name the engine would get the folder alone, and no data file to run on.
        if (req.baseName.isEmpty()) {
            m_ctx.prompts.message(noDataFileMessage());
            return;
        }
        m->cmbFileName->setText(req.chooserText);
        const QString dataFile = m->MainDataPath + req.chooserText;
        // The claim is this program's until the engine has started with its own copy of it.
        const DataFileClaim claim(nativeName(dataFile));
        // A second engine on the file would open its window on top of the first one's.
        if (claim.state() == DataFileClaim::State::Running) {
            m_ctx.prompts.message(engineRunsMessage(dataFile));
            return;
        }
        if (claim.state() == DataFileClaim::State::Shown) {
            m_ctx.prompts.message(engineShownMessage(dataFile));
            return;
        }
        QStringList environment{QString::fromLatin1(kMainScreenPlace) + QLatin1Char('=') + windowPlace(m)};
        if (claim.state() == DataFileClaim::State::Claimed)
            environment << claim.variable();
        const QString problem = engineStartMessage(
            m->AppDir, startEngine(m->AppDir, m->MainDataPath + req.baseName, environment));
        if (!problem.isEmpty())
            m_ctx.prompts.message(problem);
    });
}

} // namespace zovek
