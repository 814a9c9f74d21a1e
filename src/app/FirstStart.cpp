#include "FirstStart.h"

#include "platform/save/NativeName.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace zovek {

QString sampleDataFolder(const QString &appFolder)
{
    return appFolder + QStringLiteral("/data");
}

QString userSampleFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zovek/data");
}

namespace {

// Copies one file unless its name is taken; a copy that breaks off is removed again.
QString copyNew(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return from + QStringLiteral(": ") + in.errorString();
    const QByteArray bytes = in.readAll();
    QFile out(to);
    // NewOnly refuses a name that exists, even one that appeared a moment ago.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(to))
            return {};
        return to + QStringLiteral(": ") + out.errorString();
    }
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        const QString why = out.errorString();
        out.close();
        out.remove();
        return to + QStringLiteral(": ") + why;
    }
    out.close();
    return {};
}

// Makes folder when it is missing; empty when it is there and may be written, else why not.
// notAFolder names what stands in the folder's way when that is the reason.
QString writableFolder(const QString &folder, QString *notAFolder = nullptr)
{
    if (const FileFault fault = createFolders(nativeName(folder))) {
        if (fault.hostError == ENOTDIR) {
            if (notAFolder)
                *notAFolder = shownName(fault.file);
            return shownName(fault.file) + QStringLiteral(": not a folder");
        }
        return shownName(fault.file) + QStringLiteral(": ") + QString::fromStdString(fault.reason);
    }
    if (!canWriteIn(nativeName(folder)))
        return folder + QStringLiteral(": ") + QString::fromStdString(std::strerror(EACCES));
    return {};
}

} // namespace

SampleInstall installSamples(const QString &appFolder, const QString &source)
{
    SampleInstall result;
    result.folder = sampleDataFolder(appFolder);
    if (const QString why = writableFolder(result.folder, &result.notAFolder); !why.isEmpty()) {
        const QString user = userSampleFolder();
        if (const QString userWhy = writableFolder(user); !userWhy.isEmpty()) {
            result.failure = why + QLatin1Char('\n') + userWhy;
            // An installed copy's samples can still be read where they were installed.
            const QFileInfo installed(result.folder);
            result.readOnly = installed.isDir() && installed.isReadable() && installed.isExecutable();
            result.folderReady = result.readOnly;
            return result;
        }
        result.folder = user;
        result.inUserFolder = true;
    }
    result.folderReady = true;
    QStringList failed;
    for (const QString &name : QDir(source).entryList(QDir::Files, QDir::Name)) {
        const QString why = copyNew(source + QLatin1Char('/') + name, result.folder + QLatin1Char('/') + name);
        if (!why.isEmpty())
            failed << why;
    }
    result.failure = failed.join(QLatin1Char('\n'));
    return result;
}

} // namespace zovek
