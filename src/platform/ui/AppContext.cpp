#include "AppContext.h"

#include <QDir>
#include <QStandardPaths>

namespace zovek {

QString defaultDataPathFile()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zovek");
    QDir().mkpath(config);
    return config + QStringLiteral("/DataPath");
}

} // namespace zovek
