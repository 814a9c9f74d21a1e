/*
 * Test fixture that makes an application folder, seeds files and a data-path file, then starts the
 * application and answers its modal disclaimer by itself. Tests set prompts and hostDataPath and
 * write files before start, then check main, quitCalls, disclaimerSeenBeforeMain and promptsDone.
 */
#include "AppFixture.h"

#include "app/frmTitle.h"
#include "app/frmZOVEK.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace zovek {

// The current directory is saved so the destructor can restore it.
AppFixture::AppFixture() : m_oldCwd(QDir::currentPath())
{
    QDir().mkpath(appFolder());
}

AppFixture::~AppFixture()
{
    // The application is destroyed before the old directory is restored.
    m_app.reset();
    QDir::setCurrent(m_oldCwd);
}

QString AppFixture::makeFolder(const QString &name) const
{
    QString path = m_dir.path() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    // The trailing slash lets callers append file names directly.
    return path + QLatin1Char('/');
}

QString AppFixture::installedSamples() const
{
    return QDir::cleanPath(appFolder() + QStringLiteral("/" ZOVEK_INSTALLED_SAMPLES_FROM_BIN)) + QLatin1Char('/');
}

void AppFixture::touch(const QString &folder, const QStringList &names)
{
    for (const QString &n : names) {
        QFile f(QDir(folder).filePath(n));
        // Opening for writing creates an empty file, or truncates an existing one.
        f.open(QIODevice::WriteOnly);
    }
}

void AppFixture::writeDataPath(const QStringList &lines) const
{
    QFile f(dataPathFile());
    f.open(QIODevice::WriteOnly);
    for (const QString &l : lines)
        f.write(l.toUtf8() + "\r\n");
}

QByteArray AppFixture::readDataPath() const
{
    QFile f(dataPathFile());
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

frmZOVEK *AppFixture::start()
{
    // hostDataPath switches to the default data-path file.
    const QString dataPath = hostDataPath ? defaultDataPathFile() : dataPathFile();
    m_app = std::make_unique<Application>(prompts, appFolder(), dataPath, [this] { ++quitCalls; });
    // The disclaimer is modal: answer it once it is up, noting whether the main screen waited.
    QTimer::singleShot(0, [this] {
        auto *title = qobject_cast<frmTitle *>(QApplication::activeModalWidget());
        if (!title)
            return;
        // This is true when no main screen is visible yet.
        disclaimerSeenBeforeMain = !(m_app->mainScreen() && m_app->mainScreen()->isVisible());
        title->cmdOK->click();
    });
    m_app->start();
    return m_app->mainScreen();
}

frmZOVEK *AppFixture::main() const
{
    return m_app ? m_app->mainScreen() : nullptr;
}

bool AppFixture::promptsDone() const
{
    return prompts.allAnswered() && prompts.failures().isEmpty();
}

} // namespace zovek
