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

QString userSampleFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zovek/data");
}

QString installedSampleFolder(const QString &appFolder)
{
    return QDir::cleanPath(appFolder + QStringLiteral("/" ZOVEK_DATA_FROM_BIN "/samples"));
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
QString writableFolder(const QString &folder)
{
    if (const FileFault fault = createFolders(nativeName(folder))) {
        if (fault.hostError == ENOTDIR)
            return shownName(fault.file) + QStringLiteral(": not a folder");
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
    result.folder = userSampleFolder();
    if (const QString why = writableFolder(result.folder); !why.isEmpty()) {
        result.failure = why;
        // An installed copy's samples can still be read where they were installed.
        const QFileInfo installed(installedSampleFolder(appFolder));
        result.readOnly = installed.isDir() && installed.isReadable() && installed.isExecutable();
        if (result.readOnly)
            result.folder = installed.filePath();
        result.folderReady = result.readOnly;
        return result;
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
