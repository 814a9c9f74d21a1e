#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zovek {

// Points the host's standard folders for this user's settings and data into home (which ends
// in a separator) for one stretch of a test: config/ and share/ there.
class UserHome
{
public:
    explicit UserHome(const QString &home)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("share")));
    }
    ~UserHome()
    {
        qputenv("XDG_CONFIG_HOME", m_config);
        qputenv("XDG_DATA_HOME", m_data);
    }
    UserHome(const UserHome &) = delete;
    UserHome &operator=(const UserHome &) = delete;

private:
    QByteArray m_config = qgetenv("XDG_CONFIG_HOME"), m_data = qgetenv("XDG_DATA_HOME");
};

} // namespace zovek
