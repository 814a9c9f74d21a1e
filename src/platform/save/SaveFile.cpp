#include "SaveFile.h"

#include "platform/core/RunError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zovek {

const SaveCalls &SaveCalls::host()
{
    static const SaveCalls calls{::write, ::fsync, ::close, ::renameat2, ::linkat};
    return calls;
}

namespace {

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (which need not exist yet); a loop ends with ELOOP.
int resolveLinks(std::string path, std::string &target)
{
    for (int hops = 0;; ++hops) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = std::move(path);
            return 0;
        }
        if (hops == 40)
            return ELOOP;
        std::vector<char> to(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        for (;;) {
            const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
            if (n < 0)
                return errno;
            if (std::size_t(n) < to.size()) {
                to.resize(std::size_t(n));
                break;
            }
            to.resize(to.size() * 2);
        }
        std::string next(to.begin(), to.end());
        if (next.empty())
            return ENOENT;
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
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

// A name of fixed length, so it fits a folder whatever the length of the target's name.
std::string temporaryName()
{
    static std::mt19937_64 random(std::random_device{}() ^ std::uint64_t(::getpid()));
    static const char kDigits[] = "0123456789abcdef";
    std::string name = ".zovek-save-";
    std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i, bits >>= 4)
        name += kDigits[bits & 15];
    return name;
}

// A file system that cannot sync a file or folder says EINVAL: there is nothing more to do there.
int synced(int result)
{
    return result == 0 || errno == EINVAL ? 0 : errno;
}

// The temporary file of a save, open for writing, in the folder that is to hold the file. It is
// removed unless it took its place.
class TemporaryFile
{
public:
    explicit TemporaryFile(const SaveCalls &calls) : m_calls(calls) {}
    ~TemporaryFile()
    {
        discard();
        if (m_folder >= 0)
            ::close(m_folder);
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int create(const std::string &folder)
    {
        m_folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder the user may enter and write but not list cannot be opened to be synced.
        if (m_folder < 0 && errno == EACCES) {
            m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            m_folderSyncs = false;
        }
        if (m_folder < 0)
            return errno;
        // A file without a name, where the file system has them: nothing shows in the folder
        // before the file is whole, and nothing is left behind if the program ends meanwhile.
        m_fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            return 0;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
        for (int tries = 0; tries < 100; ++tries) {
            m_name = temporaryName();
            m_fd = ::openat(m_folder, m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0)
                return 0;
            m_name.clear();
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int fd() const { return m_fd; }

    int write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = m_calls.write(m_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : EIO;
            bytes.remove_prefix(std::size_t(n));
        }
        return 0;
    }

    // Brings the bytes to the disk and closes the file; a failure of either is the save's. A file
    // without a name gets a temporary one first, while it is still open.
    int finish()
    {
        if (const int err = synced(m_calls.fsync(m_fd)))
            return err;
        if (m_name.empty()) {
            if (const int err = nameOpenFile())
                return err;
        }
        const int fd = std::exchange(m_fd, -1);
        return m_calls.close(fd) == 0 ? 0 : errno;
    }

    // The file takes the name `base` in place of the file there. Where the file system can swap
    // two names, the old file keeps the temporary name until the folder is on the disk, so that
    // a failure there can still put it back.
    int replace(const std::string &base)
    {
        if (m_calls.renameat2(m_folder, m_name.c_str(), m_folder, base.c_str(), RENAME_EXCHANGE) == 0) {
            if (const int err = syncFolder()) {
                if (m_calls.renameat2(m_folder, m_name.c_str(), m_folder, base.c_str(), RENAME_EXCHANGE) != 0)
                    m_name.clear();  // the old bytes stay under the temporary name rather than go
                return err;
            }
            discard();  // the old file
            return 0;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != ENOENT)
            return errno;
        return rename(base);
    }

    // The file takes the name `base`, where nothing was.
    int rename(const std::string &base)
    {
        if (m_calls.renameat2(m_folder, m_name.c_str(), m_folder, base.c_str(), 0) != 0)
            return errno;
        m_name.clear();
        return placed(base);
    }

    // The file takes the name `base` unless something holds it: EEXIST then.
    int claim(const std::string &base)
    {
        if (m_calls.renameat2(m_folder, m_name.c_str(), m_folder, base.c_str(), RENAME_NOREPLACE) == 0) {
            m_name.clear();
            return placed(base);
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return errno;
        // Without a rename that refuses to replace, a second name on the file does the same.
        if (m_calls.linkat(m_folder, m_name.c_str(), m_folder, base.c_str(), 0) == 0) {
            discard();
            return placed(base);
        }
        if (errno != EPERM && errno != ENOTSUP)
            return errno;
        // A file system with neither: the name is taken where nothing holds it just now.
        struct stat st{};
        if (::fstatat(m_folder, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            return EEXIST;
        return rename(base);
    }

    void discard()
    {
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
        if (!m_name.empty())
            ::unlinkat(m_folder, m_name.c_str(), 0);
        m_name.clear();
    }

private:
    int syncFolder() { return m_folderSyncs ? synced(m_calls.fsync(m_folder)) : 0; }

    int nameOpenFile()
    {
        const std::string open = "/proc/self/fd/" + std::to_string(m_fd);
        for (int tries = 0; tries < 100; ++tries) {
            const std::string name = temporaryName();
            if (m_calls.linkat(AT_FDCWD, open.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_name = name;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    // After a rename the name is there only once the folder is on the disk; a file that cannot
    // be kept goes again, as if never saved.
    int placed(const std::string &base)
    {
        if (const int err = syncFolder()) {
            ::unlinkat(m_folder, base.c_str(), 0);
            return err;
        }
        return 0;
    }

    const SaveCalls &m_calls;
    int m_folder = -1;
    bool m_folderSyncs = true;
    std::string m_name;  // the temporary name, while the file holds it
    int m_fd = -1;
};

} // namespace

FileFault saveUserFile(const std::string &path, std::string_view bytes, const SaveCalls &calls)
{
    std::string target;
    if (const int err = resolveLinks(path, target))
        return faultFromErrno(err, path);
    const std::string folder = folderOf(target), base = baseOf(target);
    if (base.empty() || base == "." || base == "..")
        return faultFromErrno(EISDIR, path);

    struct stat st{};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return faultFromErrno(errno, path);
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return faultFromErrno(EISDIR, path);
        if (!S_ISREG(st.st_mode))
            return {FileAccessError, path, kNotOrdinaryFile};
        // Renaming over the file would succeed where writing it may not: ask as a write would.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            const int err = errno;
            // Another name helps with a read-only file in a folder that takes new files; with a
            // folder the user may not write in, only another folder does.
            if (err == EACCES && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
                return {PermissionDenied, path, kReadOnlyFile, true};
            return faultFromErrno(err, path);
        }
    }

    TemporaryFile file(calls);
    if (const int err = file.create(folder))
        return faultFromErrno(err, path);
    // Set on the open temporary file, so the name never shows other permissions, even for a
    // moment; the open handle writes on whatever they say.
    if (exists) {
        if (const int err = keepOwnerAndMode(file.fd(), st))
            return faultFromErrno(err, path);
    }
    if (const int err = file.write(bytes))
        return faultFromErrno(err, path);
    if (const int err = file.finish())
        return faultFromErrno(err, path);
    if (const int err = exists ? file.replace(base) : file.rename(base))
        return faultFromErrno(err, path);
    return {};
}

namespace {
constexpr std::size_t kWriteSize = std::size_t(64) << 10;
constexpr int kMostNames = 100000;
} // namespace

struct PendingFile::Impl
{
    Impl(std::string folder, std::function<std::string(int)> nameFor, const SaveCalls &calls)
        : folder(std::move(folder)), nameFor(std::move(nameFor)), file(calls)
    {
    }

    FileFault failed(int err) { return fault = faultFromErrno(err, likelyPath()); }
    std::string within(const std::string &name) const
    {
        return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    }
    std::string likelyPath() const;

    int flush()
    {
        const int err = file.write(buffer);
        buffer.clear();
        return err;
    }

    std::string folder;
    std::function<std::string(int)> nameFor;
    TemporaryFile file;
    bool begun = false;
    std::string buffer;  // what is written in pieces goes to the file in large ones
    FileFault fault;
};

PendingFile::PendingFile(std::string folder, std::function<std::string(int)> nameFor, const SaveCalls &calls)
    : m(std::make_unique<Impl>(std::move(folder), std::move(nameFor), calls))
{
}

PendingFile::~PendingFile() = default;

FileFault PendingFile::begin()
{
    if (const int err = m->file.create(m->folder.empty() ? std::string(".") : m->folder))
        return m->failed(err);
    m->begun = true;
    m->buffer.reserve(kWriteSize);
    return {};
}

FileFault PendingFile::append(std::string_view bytes)
{
    if (m->fault || !m->begun)
        return m->fault ? m->fault : m->failed(EBADF);
    m->buffer.append(bytes);
    if (m->buffer.size() >= kWriteSize) {
        if (const int err = m->flush())
            return m->failed(err);
    }
    return {};
}

FileFault PendingFile::commit()
{
    if (m->fault || !m->begun)
        return m->fault ? m->fault : m->failed(EBADF);
    if (const int err = m->flush())
        return m->failed(err);
    if (const int err = m->file.finish())
        return m->failed(err);
    for (int n = 1; n <= kMostNames; ++n) {
        const std::string name = m->nameFor(n);
        const int err = m->file.claim(name);
        if (err == EEXIST)
            continue;
        if (err)
            return m->fault = faultFromErrno(err, m->within(name));
        m_path = m->within(name);
        m->begun = false;
        return {};
    }
    return m->failed(EEXIST);
}

std::string PendingFile::Impl::likelyPath() const
{
    for (int n = 1; n <= kMostNames; ++n) {
        const std::string path = within(nameFor(n));
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0)
            return path;
    }
    return within(nameFor(1));
}

const FileFault &PendingFile::failure() const
{
    return m->fault;
}

std::string PendingFile::likelyPath() const
{
    return m->likelyPath();
}

} // namespace zovek
