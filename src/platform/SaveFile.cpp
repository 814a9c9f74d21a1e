#include "SaveFile.h"

#include "NativeName.h"
#include "RunError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zovek {

namespace {

// The file a chain of symbolic links ends at; a link loop ends with ELOOP.
int resolveLinks(const QString &path, QString &target)
{
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink(); ++hops) {
        if (hops == 40)
            return ELOOP;
        info.setFile(info.symLinkTarget());
    }
    target = info.filePath();
    return 0;
}

// QSaveFile names its temporary file after the target plus seven characters.
bool tempNameFits(const QString &target)
{
    const QFileInfo info(target);
    long limit = ::pathconf(QFile::encodeName(info.path()).constData(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    return QFile::encodeName(info.fileName()).size() + 7 <= limit;
}

// A name of fixed length in the target's folder that nothing holds yet.
QString standInName(const QString &target)
{
    const QString folder = QFileInfo(target).path() + QLatin1Char('/');
    for (;;) {
        const QString name = folder + QStringLiteral(".zovek-save-%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                            QLatin1Char('0'));
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

// Gives the new file the owner, group and permissions of the one it replaces. Root gives it back
// to the old owner; anyone else keeps at least a group they belong to. The owner goes first, since
// a change of owner clears the set-id bits.
int keepOwnerAndMode(int fd, const struct stat &old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int groupOnly = ::fchown(fd, uid_t(-1), old.st_gid);
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// A QSaveFile opened unbuffered, so that every write is checked as it happens; errno is taken
// where the failing step left it.
struct CheckedSaveFile
{
    CheckedSaveFile(const QString &name, std::string shown) : file(name), shownName(std::move(shown)) {}

    FileFault open()
    {
        errno = 0;
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return {};
        const int err = errno;
        return err ? faultFromErrno(err, shownName) : FileFault{FileAccessError, shownName, file.errorString().toStdString()};
    }

    FileFault commit(std::string_view bytes)
    {
        if (!file.isOpen())
            return {FileAccessError, shownName, "The file was not opened"};
        errno = 0;
        const qint64 written = file.write(bytes.data(), qint64(bytes.size()));
        int err = errno;
        const bool wroteAll = written == qint64(bytes.size());
        const QFileDevice::FileError writeError = file.error();
        const QString writeReason = file.errorString();
        if (!wroteAll)
            file.cancelWriting();
        errno = 0;
        if (wroteAll && file.commit())
            return {};
        if (wroteAll)
            err = errno;
        if (writeError == QFileDevice::ResourceError || err == ENOSPC || err == EDQUOT)
            return faultFromErrno(err == EDQUOT ? EDQUOT : ENOSPC, shownName);
        if (err)
            return faultFromErrno(err, shownName);
        return {FileAccessError, shownName, (wroteAll ? file.errorString() : writeReason).toStdString()};
    }

    QSaveFile file;
    std::string shownName;
};

// Writes and commits through QSaveFile. replaced: the file the save replaces, whose owner and
// permissions the new one takes, or null.
FileFault writeThrough(const QString &name, std::string_view bytes, const std::string &shownName,
                       const struct stat *replaced)
{
    CheckedSaveFile file(name, shownName);
    if (FileFault fault = file.open())
        return fault;
    // Set on the open temporary file, so the name never shows other permissions, even for a
    // moment; the open handle writes on whatever they say.
    if (replaced) {
        if (const int err = keepOwnerAndMode(file.file.handle(), *replaced)) {
            file.file.cancelWriting();
            return faultFromErrno(err, shownName);
        }
    }
    return file.commit(bytes);
}

} // namespace

struct PendingFile::Impl : CheckedSaveFile
{
    using CheckedSaveFile::CheckedSaveFile;
};

PendingFile::PendingFile(const std::string &path)
    : m(std::make_unique<Impl>(QFile::decodeName(QByteArray::fromStdString(path)), path))
{
}

PendingFile::~PendingFile() = default;

FileFault PendingFile::begin()
{
    return m->open();
}

FileFault PendingFile::commit(std::string_view bytes)
{
    return m->commit(bytes);
}

namespace {

// Holds the folder of a name that Qt cannot take open for as long as a save runs.
class FolderHandle
{
public:
    explicit FolderHandle(const std::string &path)
    {
        if (qtCanReach(path)) {
            m_reachable = QFile::decodeName(QByteArray::fromStdString(path));
            return;
        }
        const std::size_t slash = path.rfind('/');
        const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        if (!qtCanReach(base) || base.empty()) {
            m_error = EILSEQ;
            return;
        }
        m_fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        m_reachable = QStringLiteral("/proc/self/fd/%1/").arg(m_fd) + QString::fromStdString(base);
    }
    ~FolderHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;

    bool failed() const { return m_error != 0; }
    int error() const { return m_error; }
    const QString &reachable() const { return m_reachable; }

private:
    int m_fd = -1;
    int m_error = 0;
    QString m_reachable;
};

} // namespace

FileFault saveUserFile(const std::string &path, std::string_view bytes)
{
    // Qt's file classes take names as UTF-8. A folder whose name is not is reached through an
    // open handle on it, which the kernel shows under /proc/self/fd.
    const FolderHandle handle(path);
    if (handle.failed())
        return faultFromErrno(handle.error(), path);
    const QString given = handle.reachable();
    QString target;
    if (const int err = resolveLinks(given, target))
        return faultFromErrno(err, path);
    const QByteArray native = QFile::encodeName(target);

    struct stat st{};
    const bool exists = ::stat(native.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return faultFromErrno(errno, path);
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return faultFromErrno(EISDIR, path);
        if (!S_ISREG(st.st_mode))
            return {FileAccessError, path, "Not an ordinary file"};
        // Renaming over the file would succeed where writing it may not: ask as a write would.
        if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
            const int err = errno;
            // Another name helps with a read-only file in a folder that takes new files; with a
            // folder the user may not write in, only another folder does.
            const QByteArray folder = QFile::encodeName(QFileInfo(target).path());
            if (err == EACCES && ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0)
                return {PermissionDenied, path, kReadOnlyFile, true};
            return faultFromErrno(err, path);
        }
    }
    const struct stat *replaced = exists ? &st : nullptr;

    if (tempNameFits(target))
        return writeThrough(target, bytes, path, replaced);

    // A name near the folder's limit: commit under a short stand-in name, then rename that over
    // the target.
    const QString standIn = standInName(target);
    const QByteArray standInNative = QFile::encodeName(standIn);
    if (FileFault fault = writeThrough(standIn, bytes, path, replaced))
        return fault;
    if (std::rename(standInNative.constData(), native.constData()) != 0) {
        const int err = errno;
        ::unlink(standInNative.constData());
        return faultFromErrno(err, path);
    }
    return {};
}

} // namespace zovek
