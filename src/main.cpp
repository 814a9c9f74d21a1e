#include "app/Application.h"
#include "platform/core/Allocator.h"
#include "platform/ui/AppContext.h"
#include "platform/ui/Prompts.h"

#include <QApplication>

#include <clocale>

int main(int argc, char *argv[])
{
    zovek::keepFreedMemory();
    QApplication qapp(argc, argv);
    // Qt has just taken the user's locale for everything. Numbers in files, boxes and drawings
    // are read and written locale-free already; holding the C library's number format at "C"
    // keeps anything beneath us (a library's own printf or strtod) from writing a comma.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("ZOVEK"));
    QApplication::setQuitOnLastWindowClosed(true);

    const QString appFolder = QCoreApplication::applicationDirPath();
    zovek::QtPrompts prompts;
    zovek::Application app(prompts, appFolder, zovek::defaultDataPathFile(), [] { QCoreApplication::exit(0); });
    app.start();
    return QApplication::exec();
}
