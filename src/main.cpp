#include "app/Application.h"
#include "platform/AppContext.h"
#include "platform/Prompts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZOVEK"));
    QApplication::setQuitOnLastWindowClosed(true);

    const QString appFolder = QCoreApplication::applicationDirPath();
    zovek::QtPrompts prompts;
    zovek::Application app(prompts, appFolder, zovek::defaultDataPathFile(appFolder), [] { QCoreApplication::exit(0); });
    app.start();
    return QApplication::exec();
}
