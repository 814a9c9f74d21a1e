#include "AppContext.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zovek {

QString defaultDataPathFile(const QString &appFolder)
{
    QFileInfo dir(appFolder);
    if (dir.isDir() && dir.isWritable())
        return QDir(appFolder).filePath(QStringLiteral("DataPath"));
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zovek");
    QDir().mkpath(config);
    return config + QStringLiteral("/DataPath");
}

} // namespace zovek
