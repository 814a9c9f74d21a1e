#include "Application.h"

#include "app/ApplicationForms.h"
#include "app/frmZOVEK.h"
#include "input/Problem.h"

namespace zovek {

Application::Application(Prompts &prompts, const QString &appFolder, const QString &dataPathFile,
                         std::function<void()> quit)
    : m_ctx{prompts, appFolder, dataPathFile, std::move(quit)},
      m_problem(std::make_unique<Problem>()),
      m_forms(std::make_unique<ApplicationForms>())
{
}

Application::~Application()
{
    // Windows go before the state they refer to.
    m_forms.reset();
    m_main.reset();
}

void Application::start()
{
    m_main = std::make_unique<frmZOVEK>(m_ctx);
    m_state.HelpTopic = InputValue::int16(0);
    wireInputScreen();
    wireEngine();
    m_main->Form_Load();
    m_main->show();
}

} // namespace zovek
