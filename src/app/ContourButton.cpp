#include "app/Application.h"
#include "app/ApplicationForms.h"
#include "platform/NativeName.h"
#include "platform/ErrorText.h"
#include "platform/FillFileList.h"
#include "app/frmZOVEK.h"
#include "platform/Chooser.h"
#include "plots/frmContour.h"

#include <QPushButton>

namespace zovek {

// "&CONTOUR" runs the contour view on the chosen file; it does all its work while it loads.
void Application::wireContour()
{
    frmZOVEK *m = m_main.get();
    m_forms->contour.setFactory([] { return new frmContour; });
    m->cmdContour->setEnabled(true);
    QObject::connect(m->cmdContour, &QPushButton::clicked, m, [this, m] {
        // A viewer still waiting for an answer keeps its window; this press is ignored.
        if (viewerWaiting())
            return;
        m_state.DataFile = m->chosenDataFile();
        ContourContext context;
        context.prompts = &m_ctx.prompts;
        context.printer = m_printer;
        context.DataFile = m_state.DataFile;
        context.fileChooserText = m->cmbFileName->text();
        context.PlotNote = m->PlotNote.toStdString();
        context.ErrorText = [](int number) { return errorText(number); };
        runContourView(*m_forms->contour.load(), context);
    });
}

} // namespace zovek
