#pragma once

#include "app/AppContext.h"
#include "platform/Prompts.h"

#include <memory>

namespace zovek {

class frmZOVEK;

// Owns the shared state and the main screen for one run of the program.
class Application
{
public:
    // prompts may be scripted (tests); the application folder and DataPath file are given.
    Application(Prompts &prompts, const QString &appFolder, const QString &dataPathFile, std::function<void()> quit);
    ~Application();

    // Builds the main screen, runs its start-up and shows it.
    void start();

    AppContext &context() { return m_ctx; }
    frmZOVEK *mainScreen() const { return m_main.get(); }

private:
    void wireButtons();

    AppContext m_ctx;
    std::unique_ptr<frmZOVEK> m_main;
};

} // namespace zovek
