#include "app/Application.h"
#include "app/ApplicationForms.h"
#include "platform/NativeName.h"
#include "platform/ErrorText.h"
#include "platform/FillFileList.h"
#include "app/frmZOVEK.h"
#include "platform/Chooser.h"
#include "plots/frmContour.h"
#include "plots/frmDizi3v.h"
#include "plots/frmGraph.h"

#include <QPushButton>

namespace zovek {

bool Application::viewerWaiting() const
{
    return (m_forms->graph.isLoaded() && m_forms->graph.form()->isRunning())
        || (m_forms->plan.isLoaded() && m_forms->plan.form()->isRunning())
        || (m_forms->contour.isLoaded() && m_forms->contour.form()->isRunning());
}

GraphContext Application::viewerContext()
{
    frmZOVEK *m = m_main.get();
    m_state.DataFile = m->chosenDataFile();
    GraphContext context;
    context.prompts = &m_ctx.prompts;
    context.printer = m_printer;
    context.DataFile = m_state.DataFile;
    context.fileChooserText = m->cmbFileName->text();
    context.PlotNote = m->PlotNote.toStdString();
    context.ErrorText = [](int number) { return errorText(number); };
    return context;
}

// "&DIZI3V" runs the plan view on the chosen file; it does all its work while it loads.
void Application::wirePlanView()
{
    frmZOVEK *m = m_main.get();
    m_forms->plan.setFactory([] { return new frmDizi3v; });
    m->cmdDIZI3V->setEnabled(true);
    QObject::connect(m->cmdDIZI3V, &QPushButton::clicked, m, [this] {
        // A viewer still waiting in its dialog keeps its window; this press is ignored.
        if (viewerWaiting())
            return;
        runPlanView(*m_forms->plan.load(), viewerContext());
    });
}

} // namespace zovek
