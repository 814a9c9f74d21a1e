#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/mount.h>
#include <unistd.h>

#include <utility>

namespace zovek {

// A FUSE file system mounted on a folder for as long as it lasts: bindfs over another folder with
// the options given (a folder that refuses or ignores chmod and chown), or a FAT image through
// fusefat, which has neither owners nor modes. scripts/test installs both; where the machine
// cannot mount FUSE, mounted() is false and error() says why, for the test to skip.
class FuseFolder
{
public:
    static FuseFolder bindfs(const QString &source, const QString &at, const QStringList &options)
    {
        return FuseFolder(QStringLiteral("bindfs"), QStringList(options) << source << at, at);
    }
    // A fresh FAT image of 8 MiB at `image`, mounted on `at` for writing.
    static FuseFolder fat(const QString &image, const QString &at)
    {
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(8 << 20))
            return FuseFolder(QStringLiteral("making the image ") + image + QStringLiteral(": ") + file.errorString());
        file.close();
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), {"/usr/sbin", "/sbin"});
        if (mkfs.isEmpty() || QProcess::execute(mkfs, {image}) != 0)
            return FuseFolder(QStringLiteral("mkfs.vfat could not make a FAT image"));
        return FuseFolder(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, at}, at);
    }

    FuseFolder(FuseFolder &&other) noexcept
        : m_at(std::move(other.m_at)), m_mounted(std::exchange(other.m_mounted, false)), m_error(std::move(other.m_error))
    {
    }
    FuseFolder(const FuseFolder &) = delete;
    FuseFolder &operator=(const FuseFolder &) = delete;
    ~FuseFolder()
    {
        if (!m_mounted)
            return;
        // As root the kernel unmounts it; an ordinary user has fusermount do it.
        if (::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH) != 0) {
            for (const char *tool : {"fusermount3", "fusermount"})
                if (QProcess::execute(QLatin1String(tool), {QStringLiteral("-u"), QStringLiteral("-z"), m_at}) == 0)
                    break;
        }
    }

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }

private:
    explicit FuseFolder(const QString &error) : m_error(error) {}
    FuseFolder(const QString &program, const QStringList &arguments, const QString &at) : m_at(at)
    {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_error = QStringLiteral("this machine gives no access to /dev/fuse");
            return;
        }
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            m_error = program + QStringLiteral(" is not installed (scripts/test installs it)");
            return;
        }
        QProcess mount;
        mount.setStandardOutputFile(QProcess::nullDevice());
        mount.start(program, arguments);
        // The program returns once the folder is mounted, and serves it from the background.
        if (!mount.waitForFinished(60000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            m_error = program + QStringLiteral(" could not mount ") + at + QStringLiteral(": ") +
                      QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
            return;
        }
        m_mounted = true;
    }

    QString m_at;
    bool m_mounted = false;
    QString m_error;
};

} // namespace zovek
