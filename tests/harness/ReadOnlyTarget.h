#pragma once

#include "Unprivileged.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace zovek {

// A read-only file (mode 0444) in a folder the ordinary user may write in, for saving over it as
// root, who replaces it, and as an ordinary user, who is refused.
struct ReadOnlyTarget
{
    // The rows: one column "asRoot".
    static void addRows()
    {
        QTest::addColumn<bool>("asRoot");
        QTest::newRow("root replaces it, which stays read-only and its owner's") << true;
        QTest::newRow("an ordinary user is told the file is read-only") << false;
    }

    // Makes path read-only and gives it and its folder to the ordinary user, who can reach them
    // from the fixture's root folder.
    static void make(const QString &path, const QString &folder, const QString &root)
    {
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        QFile::setPermissions(root, QFile::permissions(root) | QFileDevice::ExeOther);
        Unprivileged::own(path);
        Unprivileged::own(folder);
    }

    // The file is still read-only and, where the test runs as root, still the ordinary user's.
    static void checkKept(const QString &path)
    {
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
        if (::geteuid() == 0)
            QCOMPARE(st.st_uid, Unprivileged::kUser);
    }
};

} // namespace zovek
