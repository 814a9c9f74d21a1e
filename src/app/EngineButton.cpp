#include "app/Application.h"
#include "app/EngineLauncher.h"
#include "app/frmZOVEK.h"
#include "platform/ui/Chooser.h"

#include <QPushButton>

namespace zovek {

void Application::wireEngine()
{
    frmZOVEK *m = m_main.get();
    m->cmdANALYSIS->setEnabled(true);
    QObject::connect(m->cmdANALYSIS, &QPushButton::clicked, m, [this, m] {
        const EngineRequest req = engineRequest(m->cmbFileName->text());
        m->cmbFileName->setText(req.chooserText);
        const QString problem =
            engineStartMessage(m->AppDir, startEngine(m->AppDir, m->MainDataPath + req.baseName));
        if (!problem.isEmpty())
            m_ctx.prompts.message(problem);
    });
}

} // namespace zovek
