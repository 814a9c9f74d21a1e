#include "InputProgram.h"

#include "InputDialogs.h"
#include "frmGeneral.h"
#include "frmVuruzavu.h"
#include "input/Problem.h"
#include "input/ProgramState.h"
#include "platform/ui/Twips.h"

namespace zovek {

InputProgram::InputProgram(AppContext &ctx, Problem &problem, ProgramState &state, MainScreenPort &main,
                           FormSlot<frmVuruzavu> &inputSlot)
    : m_ctx(ctx), m_problem(problem), m_state(state), m_main(main), m_input(inputSlot)
{
    m_input.setFactory([this] { return makeInputScreen(); });
    m_dialogs = std::make_unique<InputDialogs>(*this);
    general.setFactory([this] { return new frmGeneral(m_ctx, m_problem, m_state, *this); });
}

void InputProgram::setWindowHost(std::unique_ptr<InputWindowHost> host)
{
    m_more = std::move(host);
}

void InputProgram::closeProblemWindows()
{
    if (m_more)
        m_more->closeAll();
    m_dialogs->unloadAll();
    general.unload();
}

void InputProgram::openHelp(HelpBook book, ScreenCode screen)
{
    const HelpTopicRef topic = helpTopicOf(book, screen);
    if (m_openHelp)
        m_openHelp(topic.book, topic.topic);
}

InputProgram::~InputProgram()
{
    // Dialogs write into the input screen, so they go first.
    m_more.reset();
    m_dialogs.reset();
    general.unload();
    m_input.unload();
}

frmVuruzavu *InputProgram::makeInputScreen()
{
    auto *f = new frmVuruzavu(m_ctx, m_problem, m_state, m_main);
    f->attach(*this);
    return f;
}

frmVuruzavu *InputProgram::openInputScreen()
{
    const bool fresh = !m_input.isLoaded();
    frmVuruzavu *f = m_input.load();
    if (fresh)
        f->Form_Load();
    f->show();
    return f;
}

frmVuruzavu &InputProgram::inputScreen()
{
    if (m_input.isLoaded())
        return *m_input.form();
    return *openInputScreen();
}

bool InputProgram::problemChanged() const
{
    return m_state.DataLoaded.equals(1) && (!memory.Settled || *memory.Settled != m_problem);
}

bool InputProgram::mayEndProgram()
{
    if (!problemChanged())
        return true;
    // A screen built only to ask goes again, so the next opening runs its loading steps.
    const bool wasLoaded = m_input.isLoaded();
    frmVuruzavu *screen = m_input.load();
    if (wasLoaded)
        bringToFront(screen);
    const bool mayEnd = screen->askToSave(screen->unsavedQuestion());
    if (!wasLoaded)
        m_input.unload();
    return mayEnd;
}

bool InputProgram::openWindow(InputWindow w)
{
    switch (w) {
    case InputWindow::General:
        if (!general.isLoaded())
            general.load()->Form_Load();
        return true;
    case InputWindow::Spread1:
    case InputWindow::Spread2:
    case InputWindow::Spread3:
        return m_more && m_more->open(w);
    case InputWindow::Water:
    case InputWindow::Pressure:
    case InputWindow::Gridsrch:
    case InputWindow::Single:
    case InputWindow::ThreeD:
        return m_dialogs->open(w);
    }
    return false;
}

} // namespace zovek
