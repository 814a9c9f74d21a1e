#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zovek {

// A 64 KiB file system over a folder, so that a save runs out of room; unmounted when it goes.
// Only root may mount: an ordinary user's run cannot have a full disk.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QString &folder) : m_at(QFile::encodeName(folder))
    {
        if (::mount("tmpfs", m_at.constData(), "tmpfs", 0, "size=64k") == 0)
            m_mounted = true;
        else
            m_error = QStringLiteral("mounting a small file system on ") + folder + QStringLiteral(": ") +
                      QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    static bool mayMount() { return ::geteuid() == 0; }

    // Fills the file system under folder with one file, "filler", until `room` bytes are left
    // free. Returns what went wrong, or nothing.
    static QString fillLeaving(const QString &folder, qint64 room)
    {
        struct statvfs st{};
        if (::statvfs(QFile::encodeName(folder).constData(), &st) != 0)
            return QStringLiteral("statvfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        const qint64 free = qint64(st.f_bavail) * qint64(st.f_frsize);
        if (free < room)
            return QStringLiteral("only %1 bytes free").arg(free);
        QFile filler(folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly) || filler.write(QByteArray(free - room, 'x')) != free - room ||
            !filler.flush())
            return QStringLiteral("writing the filler: ") + filler.errorString();
        filler.close();
        return {};
    }

private:
    QByteArray m_at;
    bool m_mounted = false;
    QString m_error;
};

// Mounts the small file system over folder as disk: a failure as root fails the test, and an
// ordinary user's run, which cannot mount, skips it.
#define MOUNT_SMALL_FILE_SYSTEM(disk, folder)                                                                         \
    if (!SmallFileSystem::mayMount())                                                                                 \
        QSKIP("a full disk needs a small file system, which only root may mount");                                   \
    SmallFileSystem disk(folder);                                                                                     \
    QVERIFY2(disk.mounted(), qPrintable(disk.error()))

} // namespace zovek
