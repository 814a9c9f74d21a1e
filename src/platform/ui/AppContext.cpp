#include "AppContext.h"

#include "platform/save/NativeName.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace zovek {

QString defaultDataPathFile(const QString &appFolder)
{
    if (canWriteIn(nativeName(appFolder)))
        return QDir(appFolder).filePath(QStringLiteral("DataPath"));
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zovek");
    QDir().mkpath(config);
    return config + QStringLiteral("/DataPath");
}

} // namespace zovek
