#include "app/Application.h"
#include "app/ApplicationForms.h"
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
        // A run still waiting for its interval keeps the window; this press is ignored.
        if (m_forms->contour.isLoaded() && m_forms->contour.form()->isRunning())
            return;
        m_state.DataFile = (m->MainDataPath + GetComboText(*m->cmbFileName)).toStdString();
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
