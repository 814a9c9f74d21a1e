#include "app/Application.h"
#include "app/ApplicationForms.h"
#include "app/frmZOVEK.h"
#include "help/ExampleWindow.h"
#include "help/HelpWindows.h"
#include "help/HelpWindow.h"
#include "help/frmManual.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QPushButton>

namespace zovek {

void Application::openMainMenuHelp(HelpTopicCode topic)
{
    m_state.HelpTopic = topic;
    showMainMenuHelp();
}

void Application::showMainMenuHelp()
{
    HelpWindow *w = m_help->reopen(QStringLiteral("frmHelp99"));
    // The window is small so that the main screen's buttons stay in view below it.
    if (w && m_main && m_main->isVisible() && !m_main->isMinimized()) {
        const QRect row(m_main->cmdManual->mapToGlobal(QPoint(0, 0)),
                        m_main->cmdExit->mapToGlobal(QPoint(m_main->cmdExit->width(), m_main->cmdExit->height())));
        keepClearAbove(w, row, m_main.get());
    }
}

// The help items of the main screen's menu bar: each stores its topic and builds its window afresh.
void Application::wireHelpMenus()
{
    frmZOVEK *m = m_main.get();
    QObject::connect(m->mnuWTFH, &QAction::triggered, m, [this] {
        m_state.HelpTopic = HelpTopicCode::WhereToFindHelp;
        m_help->reopen(QStringLiteral("frmHelp"));
    });
    using T = HelpTopicCode;
    const std::pair<QAction *, HelpTopicCode> mainMenuTopics[] = {
        {m->mnuMSATR, T::MainScreenAndTestRuns}, {m->mnuGeneral1, T::SamplesGeneral2D},
        {m->mnuGeneral2, T::SamplesGeneral3D},   {m->mnuGeneral3, T::ExamplesGeneral2D},
        {m->mnuGeneral4, T::ExamplesGeneral3D},  {m->mnuDataArrange, T::DataArrangement},
    };
    for (const auto &[action, topic] : mainMenuTopics)
        QObject::connect(action, &QAction::triggered, m, [this, topic = topic] { openMainMenuHelp(topic); });
    // The chart of where each input parameter is entered: built afresh on every choice.
    m->mnuLOIP->setEnabled(true);
    QObject::connect(m->mnuLOIP, &QAction::triggered, m, [this] { m_help->reopen(QStringLiteral("frmHelp1")); });
    // The editor stores its own topic before it asks, so the window reads it as it is.
    m_ctx.openMainMenuHelp = [this] { showMainMenuHelp(); };

    // An example's item builds its window afresh; a sample problem's leaves an open one alone.
    for (const ExampleWindow &e : exampleWindows()) {
        auto *action = m->findChild<QAction *>(QLatin1String(e.menuItem));
        if (!action)
            continue;
        const QString form = QLatin1String(e.form);
        const bool rebuild = e.rebuiltByItem;
        QObject::connect(action, &QAction::triggered, m, [this, form, rebuild] {
            if (rebuild)
                m_help->reopen(form);
            else
                m_help->open(form);
        });
        action->setEnabled(true);
    }

    // " &MANUAL" opens the manual's table of contents once; while it is open the button changes nothing.
    m_forms->manual.setFactory([this] { return new frmManual(*m_help, m_state); });
    m->cmdManual->setEnabled(true);
    QObject::connect(m->cmdManual, &QPushButton::clicked, m, [this] {
        if (m_forms->manual.isLoaded())
            return;
        m_forms->manual.load()->Form_Load();
    });
}

} // namespace zovek
