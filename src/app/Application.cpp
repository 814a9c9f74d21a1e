#include "Application.h"

#include "app/frmZOVEK.h"

namespace zovek {

Application::Application(Prompts &prompts, const QString &appFolder, const QString &dataPathFile,
                         std::function<void()> quit)
    : m_ctx{prompts, appFolder, dataPathFile, std::move(quit)}
{
}

Application::~Application() = default;

void Application::start()
{
    m_main = std::make_unique<frmZOVEK>(m_ctx);
    wireButtons();
    m_main->Form_Load();
    m_main->show();
}

void Application::wireButtons()
{
}

} // namespace zovek
