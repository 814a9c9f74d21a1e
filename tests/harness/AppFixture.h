#pragma once

#include "UserHome.h"

#include "app/Application.h"
#include "platform/testing/ScriptedPrompts.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace zovek {

class frmZOVEK;

// A whole program for one test: a temporary application folder and data folders, the real main
// screen answering to scripted prompts, and the disclaimer dismissed as a user would.
class AppFixture
{
public:
    AppFixture();
    ~AppFixture();

    QString root() const { return m_dir.path(); }
    QString appFolder() const { return m_dir.path() + QStringLiteral("/app"); }
    QString dataPathFile() const { return appFolder() + QStringLiteral("/DataPath"); }
    // The user's own folders (config/ and share/ there), under the temporary root, so that no test
    // writes into the real user's; a test may point them elsewhere with a UserHome of its own.
    QString userHome() const { return m_dir.path() + QStringLiteral("/user/"); }
    QString userDataFolder() const { return userHome() + QStringLiteral("share/zovek/data/"); }
    // Where the read-only samples of a copy installed in the application folder would stand.
    QString installedSamples() const;
    // A folder under the temporary root, created, with a trailing separator.
    QString makeFolder(const QString &name) const;
    // Creates empty files in folder.
    static void touch(const QString &folder, const QStringList &names);

    void writeDataPath(const QStringList &lines) const;
    QByteArray readDataPath() const;

    // Builds and starts the program; the disclaimer is answered with OK.
    frmZOVEK *start();
    frmZOVEK *main() const;
    Application &app() { return *m_app; }

    ScriptedPrompts prompts;
    // Start on the DataPath file where the program itself keeps it (beside the executable when
    // that folder may be written, else in the user's configuration folder), not dataPathFile().
    bool hostDataPath = false;
    int quitCalls = 0;
    bool disclaimerSeenBeforeMain = false;

    // True when every scripted answer was used and nothing unexpected was asked.
    bool promptsDone() const;

private:
    QTemporaryDir m_dir;
    UserHome m_home{userHome()};
    QString m_oldCwd;
    std::unique_ptr<Application> m_app;
};

} // namespace zovek
