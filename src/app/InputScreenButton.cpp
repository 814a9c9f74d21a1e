#include "app/Application.h"
#include "app/ApplicationForms.h"
#include "app/frmZOVEK.h"
#include "grids/forms/GridEditors.h"
#include "help/HelpWindows.h"
#include "input/Problem.h"
#include "input/forms/InputProgram.h"
#include "input/forms/frmVuruzavu.h"
#include "platform/ui/Chooser.h"

#include <QPushButton>

namespace zovek {

// " ZOVEK&INP" opens the input screen on the folder and file chosen on the main screen.
void Application::wireInputScreen()
{
    frmZOVEK *m = m_main.get();
    m_forms->inputProgram = std::make_unique<InputProgram>(m_ctx, *m_problem, m_state, *m, m_forms->input);
    m_forms->inputProgram->setWindowHost(makeGridEditors(*m_forms->inputProgram));
    // Each Help builds its window afresh on the topic its screen names.
    m_forms->inputProgram->setHelpOpener([this](HelpBook book, ScreenCode screen) {
        m_help->reopen(book == HelpBook::Screens ? QStringLiteral("frmHelpa") : QStringLiteral("frmHelpb"), screen);
    });
    m->cmdVuruzavu->setEnabled(true);
    QObject::connect(m->cmdVuruzavu, &QPushButton::clicked, m, [this, m] {
        m_state.DataFile = m->chosenDataFile();
        if (!m->updateFolderHistory())
            return;
        m->cmbDataPath->setText(m->MainDataPath);
        m_forms->inputProgram->openInputScreen();
    });
}

} // namespace zovek
