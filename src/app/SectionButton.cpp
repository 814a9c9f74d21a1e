#include "app/Application.h"
#include "app/ApplicationForms.h"
#include "app/frmZOVEK.h"
#include "platform/Chooser.h"
#include "platform/ErrorText.h"
#include "platform/FillFileList.h"
#include "plots/frmGraph.h"

#include <QPushButton>

namespace zovek {

// "&SECTION" runs the section viewer on the chosen file; it does all its work while it loads.
void Application::wireViewers()
{
    frmZOVEK *m = m_main.get();
    m_forms->graph.setFactory([] { return new frmGraph; });
    m->cmdGraph->setEnabled(true);
    QObject::connect(m->cmdGraph, &QPushButton::clicked, m, [this] {
        // A run still waiting for its axis ranges keeps the window; this press is ignored.
        if (viewerWaiting())
            return;
        runSectionViewer(*m_forms->graph.load(), viewerContext());
    });
}

} // namespace zovek
