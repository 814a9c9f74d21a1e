#include "SaveFile.h"

#include "platform/core/RunError.h"
#include "platform/core/TextFile.h"

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zovek {

namespace {
int hostOpenat(int folder, const char *name, int flags, mode_t mode)
{
    return ::openat(folder, name, flags, mode);
}
} // namespace

const SaveCalls &SaveCalls::host()
{
    static const SaveCalls calls{
        .openat = hostOpenat,
        .write = ::write,
        .fsync = ::fsync,
        .close = ::close,
        .renameat2 = ::renameat2,
        .linkat = ::linkat,
        .unlinkat = ::unlinkat,
        .fstat = ::fstat,
        .fstatat = ::fstatat,
        .readlinkat = ::readlinkat,
        .faccessat = ::faccessat,
        .fchown = ::fchown,
        .fchmod = ::fchmod,
        .llistxattr = ::llistxattr,
        .lgetxattr = ::lgetxattr,
        .fgetxattr = ::fgetxattr,
        .fremovexattr = ::fremovexattr,
        .permCopy = ::perm_copy_fd,
        .attrCopy = ::attr_copy_fd,
        .flock = ::flock,
        .getdents64 = ::getdents64,
        .time = ::time,
    };
    return calls;
}

namespace {

constexpr char kTemporaryPrefix[] = ".zovek-save-";
constexpr std::size_t kRandomDigits = 16, kCheckDigits = 8;
// A temporary file untouched this long, and held by no program, was left by one that was killed.
constexpr time_t kStaleAfter = 24 * 60 * 60;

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

std::string joined(const std::string &folder, const std::string &name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The check digits of a temporary name, from its random ones: a name this program did not make
// fits them only by a chance of one in four thousand million, so a file of the user's that
// happens to look like one is never taken for a copy a killed program left.
std::uint32_t nameCheck(std::string_view random)
{
    std::uint32_t hash = 2166136261u;  // FNV-1a, over a word of the program's own and the digits
    for (const std::string_view part : {std::string_view("zovek temporary "), random})
        for (const char ch : part)
            hash = (hash ^ std::uint8_t(ch)) * 16777619u;
    return hash;
}

void appendHex(std::string &to, std::uint64_t bits, std::size_t digits)
{
    static const char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < digits; ++i, bits >>= 4)
        to += kDigits[bits & 15];
}

// A name of fixed length, so it fits a folder whatever the length of the target's name, and of
// a fixed pattern with check digits, so that a later save knows a copy a killed program left.
std::string temporaryName()
{
    static std::mt19937_64 random(std::random_device{}() ^ std::uint64_t(::getpid()));
    std::string name = kTemporaryPrefix;
    appendHex(name, random(), kRandomDigits);
    appendHex(name, nameCheck(std::string_view(name).substr(sizeof kTemporaryPrefix - 1)), kCheckDigits);
    return name;
}

bool isTemporaryName(std::string_view name)
{
    const std::string_view prefix = kTemporaryPrefix;
    if (name.size() != prefix.size() + kRandomDigits + kCheckDigits || name.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view random = name.substr(prefix.size(), kRandomDigits);
    std::string expected;
    appendHex(expected, nameCheck(random), kCheckDigits);
    return name.substr(prefix.size() + kRandomDigits) == expected &&
           std::all_of(random.begin(), random.end(), [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
}

// A moment as a name shows it, in local time: 20250131-142500.
std::string timeStamp(time_t when)
{
    struct tm t{};
    if (!::localtime_r(&when, &t))
        return "0";
    std::string stamp;
    const auto digits = [&stamp](int value, int width) {
        const std::string text = std::to_string(value);
        stamp.append(std::size_t(std::max(0, width - int(text.size()))), '0');
        stamp += text;
    };
    digits(t.tm_year + 1900, 4);
    digits(t.tm_mon + 1, 2);
    digits(t.tm_mday, 2);
    stamp += '-';
    digits(t.tm_hour, 2);
    digits(t.tm_min, 2);
    digits(t.tm_sec, 2);
    return stamp;
}

// base followed by suffix, base shortened where the two would be longer than a name may be,
// never inside a character of several bytes.
std::string asideName(const std::string &base, const std::string &suffix)
{
    constexpr std::size_t kLongestName = 255;
    std::size_t keep = std::min(base.size(), kLongestName - std::min(suffix.size(), kLongestName));
    while (keep > 0 && keep < base.size() && (std::uint8_t(base[keep]) & 0xC0) == 0x80)
        --keep;
    return base.substr(0, keep) + suffix;
}

std::string descriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// A file system that cannot sync a file or folder says EINVAL: there is nothing more to do there.
int synced(int result)
{
    return result == 0 || errno == EINVAL ? 0 : errno;
}

// Calls that a file system may lack, each saying so in its own way.
bool lacksCall(int err)
{
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

// An attribute the user may not read or set, or one the file system does not keep, cannot be
// copied; any other failure is the disk's and fails the save.
bool cannotCopy(int err)
{
    return err == ENOTSUP || err == EOPNOTSUPP || err == EPERM || err == EACCES || err == ENODATA;
}

int readLink(const SaveCalls &calls, const std::string &path, std::string &to)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = calls.readlinkat(AT_FDCWD, path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return errno;
        if (std::size_t(n) < buffer.size()) {
            to.assign(buffer.data(), std::size_t(n));
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The path of the file fd is open on, as the kernel names it; ENOENT without /proc.
int openFilePath(const SaveCalls &calls, int fd, std::string &path)
{
    if (const int err = readLink(calls, descriptorPath(fd), path))
        return err;
    return path.empty() || path.front() != '/' ? ENOENT : 0;
}

// Without /proc: where a chain of links ends, read link by link. The kernel has already
// followed the same chain with its protections; the caller checks that both reached one file.
int followLinks(const SaveCalls &calls, std::string path, std::string &target)
{
    for (int hops = 0;; ++hops) {
        struct stat st{};
        if (calls.fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
            target = std::move(path);
            return 0;
        }
        if (hops == 40)
            return ELOOP;
        std::string next;
        if (const int err = readLink(calls, path, next))
            return err;
        if (next.empty())
            return ENOENT;
        path = next.front() == '/' ? next : joined(folderOf(path), next);
    }
}

mode_t processUmask()
{
    // Read where the kernel shows it: setting it to learn it would change it for every thread.
    std::string status;
    if (!readUserFile("/proc/self/status", status, std::size_t(1) << 16)) {
        const std::size_t at = status.find("\nUmask:");
        if (at != std::string::npos)
            return mode_t(std::strtoul(status.c_str() + at + 7, nullptr, 8) & 0777);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// What a new file gets: what any program's new file gets.
mode_t newFileMode()
{
    return 0666 & ~processUmask();
}

// The file a save writes, found through the kernel, which follows links only where its
// protections allow.
struct Target
{
    std::string real;  // the file itself, no link
    std::string folder, base;
    struct stat old{};
    bool exists = false;
    // The kernel made the file, empty, through a link that led nowhere yet: it is replaced as a
    // new file and removed again if the save fails.
    bool placeholder = false;
};

int findOnce(const SaveCalls &calls, const std::string &path, Target &t)
{
    int fd = calls.openat(AT_FDCWD, path.c_str(), O_PATH | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno != ENOENT)
            return errno;
        struct stat link{};
        if (calls.fstatat(AT_FDCWD, path.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode)) {
            t.real = path;
            return 0;
        }
        fd = calls.openat(AT_FDCWD, path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        t.placeholder = true;
    }
    int err = calls.fstat(fd, &t.old) == 0 ? 0 : errno;
    if (!err) {
        err = openFilePath(calls, fd, t.real);
        if (err == ENOENT)
            err = followLinks(calls, path, t.real);
    }
    calls.close(fd);
    if (err)
        return err;
    struct stat there{};
    if (calls.fstatat(AT_FDCWD, t.real.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(there, t.old))
        return EAGAIN;
    t.exists = !t.placeholder;
    return 0;
}

int findTarget(const SaveCalls &calls, const std::string &path, Target &t)
{
    int err = EAGAIN;
    // A file renamed or replaced just while it is looked up is looked up again.
    for (int tries = 0; tries < 3 && err == EAGAIN; ++tries) {
        t = Target{};
        err = findOnce(calls, path, t);
    }
    t.folder = folderOf(t.real);
    t.base = baseOf(t.real);
    return err;
}

// The permissions an access ACL gives the owning group; all where it names none.
mode_t aclGroupPermissions(const std::string &acl)
{
    // The kernel's format: a 4-byte version, then 8-byte entries of a tag, permissions and an id,
    // each little-endian.
    constexpr unsigned kGroupObj = 0x04;
    for (std::size_t at = 4; at + 8 <= acl.size(); at += 8) {
        const auto byte = [&](std::size_t i) { return unsigned(static_cast<unsigned char>(acl[at + i])); };
        if ((byte(0) | byte(1) << 8) == kGroupObj)
            return mode_t((byte(2) | byte(3) << 8) & 7);
    }
    return 7;
}

int readAttribute(const SaveCalls &calls, const std::string &path, const char *name, std::string &value)
{
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t size = calls.lgetxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(std::size_t(size));
        const ssize_t n = calls.lgetxattr(path.c_str(), name, value.data(), value.size());
        if (n >= 0) {
            value.resize(std::size_t(n));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

constexpr char kAccessAcl[] = "system.posix_acl_access";

// The errors the copying libraries report, by their errno; their words are not needed.
struct CopyErrors : ::error_context
{
    CopyErrors() : error_context{&note, nullptr, nullptr} {}
    static void note(::error_context *self, const char *, ...)
    {
        const int err = errno;
        static_cast<CopyErrors *>(self)->numbers.push_back(err);
    }
    // The first error reported, or errno where the library reported none.
    int first() const { return numbers.empty() ? errno : numbers.front(); }
    // An error that is the disk's rather than one of a copy the file system or the user's rights
    // do not allow.
    int fatal() const
    {
        for (const int err : numbers)
            if (!cannotCopy(err) && !lacksCall(err))
                return err;
        return 0;
    }
    std::vector<int> numbers;
};

// What a save could not keep, gathered on the way.
struct Kept
{
    unsigned notKept = 0;
    unsigned modeWas = 0, modeNow = 0;
    // The file system would leave the file more open than it may be: it takes no save.
    bool tooOpen = false;
    int tooOpenError = 0;
};

// The group's permissions in mode, cut to those in `allowed`.
mode_t groupAtMost(mode_t mode, mode_t allowed)
{
    return mode & ~mode_t((~allowed & 7) << 3);
}

// Refusals of a change of permissions that mean the file system does not take it.
bool refusesModes(int err)
{
    return lacksCall(err) || err == EPERM || err == EACCES;
}

// Gives fd the permissions `mode` and checks what it really has: a file system may refuse the
// change or ignore it. A file left with more for its group or others than `most` is too open;
// one left with other permissions than `mode` is said where `tell`.
int applyMode(const SaveCalls &calls, int fd, mode_t mode, mode_t most, bool tell, Kept &kept)
{
    const int refused = calls.fchmod(fd, mode) == 0 ? 0 : errno;
    if (refused && !refusesModes(refused))
        return refused;
    struct stat st{};
    if (calls.fstat(fd, &st) != 0)
        return errno;
    const mode_t now = st.st_mode & 07777;
    if (now & ~most & 07077) {
        kept.tooOpen = true;
        kept.tooOpenError = refused;
    } else if (now != mode && tell) {
        kept.notKept |= ModeNotKept;
        kept.modeWas = mode;
        kept.modeNow = now;
    }
    return 0;
}

// Takes from fd an access ACL that its folder gave it, so that nobody it names may open it.
int dropFolderAcl(const SaveCalls &calls, int fd, Kept &kept)
{
    if (calls.fgetxattr(fd, kAccessAcl, nullptr, 0) < 0 && (errno == ENODATA || lacksCall(errno)))
        return 0;
    if (calls.fremovexattr(fd, kAccessAcl) == 0 || errno == ENODATA)
        return 0;
    if (!cannotCopy(errno) && !lacksCall(errno))
        return errno;
    kept.tooOpen = true;
    kept.tooOpenError = errno;
    return 0;
}

// The file whose permissions a saved file takes: the one it replaces, or the one a new file is
// modelled on. The file itself, no link.
struct Model
{
    std::string path;
    struct stat st{};
};

// The model open for reading, so that its attributes and ACL are read from the file looked at;
// -1 where it cannot be read.
int openModel(const SaveCalls &calls, const Model &model)
{
    const int fd = calls.openat(AT_FDCWD, model.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    struct stat st{};
    if (calls.fstat(fd, &st) == 0 && sameFile(st, model.st))
        return fd;
    calls.close(fd);
    return -1;
}

// The permissions the model's ACL gives its owning group, where it has one; all where it has
// none, nothing where it cannot be read. err: a failure of the disk.
mode_t modelGroupPermissions(const SaveCalls &calls, const Model &model, bool &hasAcl, int &err)
{
    std::string acl;
    err = readAttribute(calls, model.path, kAccessAcl, acl);
    hasAcl = err == 0 || (err != ENODATA && cannotCopy(err));
    if (err == 0)
        return aclGroupPermissions(acl);
    if (err == ENODATA || lacksCall(err)) {
        err = 0;
        return 7;
    }
    if (cannotCopy(err))
        err = 0;
    return 0;
}

// Whether a file as `now` is open to no more users than the model: its owner is the user saving
// or the model's, or gets no more than the model gives all users; its group gets no more than the
// model gives that group (groupMost), or no more than all users where it is another group; others
// no more than the model gives them.
bool noWiderThan(const struct stat &now, const struct stat &model, mode_t groupMost)
{
    const mode_t all = model.st_mode & 7;
    const mode_t owner = now.st_mode >> 6 & 7, group = now.st_mode >> 3 & 7, others = now.st_mode & 7;
    const bool ownerMay = now.st_uid == ::geteuid() || now.st_uid == model.st_uid || (owner & ~all) == 0;
    const mode_t groupMay = now.st_gid == model.st_gid ? model.st_mode >> 3 & groupMost : all;
    return ownerMay && (group & ~groupMay) == 0 && (others & ~all) == 0;
}

// Before the first byte goes in, the temporary file is to be open to its owner alone. A file
// system that makes new files wider and will not narrow them by a change of permissions may be
// narrowed by the model's ACL. Where the saved file is to be limited (it replaces a file, or is
// modelled on one), a temporary file left wider than its model, or wider than its owner's alone
// where the model is not known, is too open, and none of the bytes go in. A new file of no model
// gets what every new file in its folder gets.
int privateWhileWriting(const SaveCalls &calls, int fd, const Model *model, bool limited, Kept &kept)
{
    struct stat st{};
    if (calls.fstat(fd, &st) != 0)
        return errno;
    const auto isPrivate = [&] { return (st.st_mode & 077) == 0 && st.st_uid == ::geteuid(); };
    if (isPrivate())
        return 0;
    const int refused = calls.fchmod(fd, 0600) == 0 ? 0 : errno;
    if (refused && !refusesModes(refused))
        return refused;
    if (calls.fstat(fd, &st) != 0)
        return errno;
    if (isPrivate() || !limited)
        return 0;
    if (model) {
        if (const int from = openModel(calls, *model); from >= 0) {
            CopyErrors errors;
            const bool copied = calls.permCopy(model->path.c_str(), from, "", fd, &errors) == 0;
            calls.close(from);
            if (!copied && !cannotCopy(errors.first()) && !lacksCall(errors.first()))
                return errors.first();
            if (calls.fstat(fd, &st) != 0)
                return errno;
        }
        bool hasAcl = false;
        int err = 0;
        const mode_t groupMost = modelGroupPermissions(calls, *model, hasAcl, err);
        if (err)
            return err;
        if (noWiderThan(st, model->st, groupMost))
            return 0;
    }
    kept.tooOpen = true;
    kept.tooOpenError = refused;
    return 0;
}

// Whether a file that cannot be read has attributes that the copy would have taken.
int hasCopiedAttributes(const SaveCalls &calls, const std::string &path, bool &has)
{
    std::string list;
    for (int tries = 0;; ++tries) {
        const ssize_t size = calls.llistxattr(path.c_str(), nullptr, 0);
        if (size < 0)
            return lacksCall(errno) ? 0 : errno;
        list.resize(std::size_t(size));
        const ssize_t n = calls.llistxattr(path.c_str(), list.data(), list.size());
        if (n >= 0) {
            list.resize(std::size_t(n));
            break;
        }
        if (errno != ERANGE || tries == 3)
            return errno;
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find('\0', at), list.size());
        if (end > at && attr_copy_check_permissions(list.substr(at, end - at).c_str(), nullptr))
            has = true;
        at = end + 1;
    }
    return 0;
}

// Gives fd the model's owner and group where the user may and the file system keeps them: root
// gives any, anyone else a group they belong to. What the file has afterwards is looked at, not
// taken from the answer, since a file system may answer a change of owner with success and
// ignore it.
int giveOwner(const SaveCalls &calls, int fd, const struct stat &model, bool &ownerKept, bool &groupKept)
{
    struct stat now{};
    if (calls.fstat(fd, &now) != 0)
        return errno;
    if (now.st_uid != model.st_uid || now.st_gid != model.st_gid) {
        if (calls.fchown(fd, model.st_uid, model.st_gid) != 0 && now.st_gid != model.st_gid)
            calls.fchown(fd, uid_t(-1), model.st_gid);
        if (calls.fstat(fd, &now) != 0)
            return errno;
    }
    ownerKept = now.st_uid == model.st_uid;
    groupKept = now.st_gid == model.st_gid;
    return 0;
}

// How a saved file takes its model's permissions: a file replaced keeps all it had, what could
// not be kept said; a new file modelled on another is open to no more users than that file and
// than any new file of the user's, and takes none of its extended attributes.
enum class Taking { Everything, NoWider };

// Gives the new file the owner, group, attributes and permissions of its model. The owner goes
// first, since a change of owner clears the set-id bits, and the permissions last. Where the
// group is the model's, the permissions and the ACL are copied whole (a model without an ACL
// leaves the new file none either); elsewhere no ACL is copied, and the group never has more
// than it had: an ACL that could not be copied leaves the group what the ACL gave it, one that
// could not be read leaves it nothing, and a group that could not be kept gets what all users
// had.
int keepOwnerAndMode(const SaveCalls &calls, int fd, const std::string &shown, const Model &model, Taking taking,
                     Kept &kept)
{
    const struct stat &old = model.st;
    bool ownerKept = false, groupKept = false;
    if (const int err = giveOwner(calls, fd, old, ownerKept, groupKept))
        return err;
    const bool everything = taking == Taking::Everything;
    if (!ownerKept && everything)
        kept.notKept |= OwnerNotKept;
    if (!groupKept)
        kept.notKept |= GroupNotKept;

    const int from = openModel(calls, model);
    const auto closed = [&](int err) {
        if (from >= 0)
            calls.close(from);
        return err;
    };
    if (everything && from >= 0) {
        CopyErrors errors;
        if (calls.attrCopy(model.path.c_str(), from, shown.c_str(), fd, nullptr, &errors) != 0) {
            if (errors.numbers.empty())
                errors.numbers.push_back(errno);
            if (const int err = errors.fatal())
                return closed(err);
            kept.notKept |= AttributesNotKept;
        }
    } else if (everything) {
        bool has = false;
        if (const int err = hasCopiedAttributes(calls, model.path, has))
            return err;
        if (has)
            kept.notKept |= AttributesNotKept;
    }

    mode_t most = old.st_mode & (everything ? 07777 : 0777);
    bool copied = false;
    if (groupKept && from >= 0) {
        CopyErrors errors;
        copied = calls.permCopy(model.path.c_str(), from, shown.c_str(), fd, &errors) == 0;
        if (!copied) {
            const int err = errors.first();
            if (!cannotCopy(err) && !lacksCall(err))
                return closed(err);
        }
    }
    closed(0);
    if (!copied) {
        bool hasAcl = false;
        int err = 0;
        most = groupAtMost(most, modelGroupPermissions(calls, model, hasAcl, err));
        if (err)
            return err;
        if (hasAcl)
            kept.notKept |= AclNotKept;
        if (!groupKept)
            most = groupAtMost(most, most & 7);
        if (const int drop = dropFolderAcl(calls, fd, kept))
            return drop;
    }
    return applyMode(calls, fd, everything ? most : most & newFileMode(), most, everything, kept);
}

// Removes the temporary files that killed programs left in a folder: names this program made,
// this user's, a day old, and held by no program. A save holds its own locked only while the
// bytes go in; from then until it takes the name, its age alone keeps it from the clean-up.
void removeStale(const SaveCalls &calls, int folder)
{
    const int list = calls.openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (list < 0)
        return;
    std::vector<std::string> stale;
    std::vector<char> buffer(32768);
    for (;;) {
        const ssize_t n = calls.getdents64(list, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        for (std::size_t at = 0; at + 19 < std::size_t(n);) {
            unsigned short length = 0;
            std::memcpy(&length, buffer.data() + at + 16, sizeof length);
            if (length == 0)
                break;
            const char *name = buffer.data() + at + 19;
            if (isTemporaryName(std::string_view(name, ::strnlen(name, length - 19))))
                stale.emplace_back(name);
            at += length;
        }
    }
    calls.close(list);
    const time_t now = calls.time(nullptr);
    for (const std::string &name : stale) {
        int fd = calls.openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (fd < 0 && errno == EACCES)
            fd = calls.openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (fd < 0)
            continue;
        struct stat st{}, there{};
        bool old = calls.fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                   now - std::max(st.st_mtime, st.st_ctime) > kStaleAfter;
        // Where the file system keeps no locks, the age alone tells.
        if (old && calls.flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            old = false;
        if (old && calls.fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, there))
            calls.unlinkat(folder, name.c_str(), 0);
        calls.close(fd);
    }
}

// The temporary file of a save, open for writing, in the folder that is to hold the file. It is
// removed unless it took its place; what could not be removed is kept in leftOver(). A name is
// removed only while it still holds the file the save put there.
class TemporaryFile
{
public:
    using Copy = FileFault::Copy;

    explicit TemporaryFile(const SaveCalls &calls) : m_calls(calls) {}
    ~TemporaryFile()
    {
        discard();
        if (m_folder >= 0)
            m_calls.close(m_folder);
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int create(const std::string &folder)
    {
        m_folderPath = folder;
        m_folder = m_calls.openat(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        // A folder the user may enter and write but not list cannot be opened to be synced.
        if (m_folder < 0 && errno == EACCES) {
            m_folder = m_calls.openat(AT_FDCWD, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
            m_folderSyncs = false;
        }
        if (m_folder < 0)
            return errno;
        if (const int err = open())
            return err;
        // Locked while the bytes go in, so that another save's clean-up leaves it alone then.
        m_calls.flock(m_fd, LOCK_EX | LOCK_NB);
        return 0;
    }

    int fd() const { return m_fd; }
    int folder() const { return m_folder; }
    const std::string &folderPath() const { return m_folderPath; }
    // False for a folder that may be written but not listed: nothing brings it to the disk.
    bool folderSyncs() const { return m_folderSyncs; }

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
        if (m_calls.fstat(m_fd, &m_written) != 0)
            return errno;
        if (m_name.empty()) {
            if (const int err = nameOpenFile())
                return err;
        }
        const int fd = std::exchange(m_fd, -1);
        if (m_calls.close(fd) != 0)
            return errno;
        m_nameHolds = Copy::NewFile;
        return 0;
    }

    // The file takes the name `base` in place of the file `old` there. Where the file system can
    // swap two names, the old file keeps the temporary name until the folder is on the disk, so
    // that a failure there can still put it back; elsewhere the file replaces it at once.
    int replace(const std::string &base, const struct stat &old)
    {
        m_base = base;
        if (m_calls.renameat2(m_folder, m_name.c_str(), m_folder, base.c_str(), RENAME_EXCHANGE) == 0) {
            m_nameFile = old;
            m_nameKnown = true;
            m_nameHolds = Copy::OldFile;
            if (const int err = syncFolder()) {
                putBack(base, old);
                return err;
            }
            // The old file goes; where it cannot, the caller says where it stays.
            removeName();
            return 0;
        }
        if (!lacksCall(errno) && errno != ENOENT)
            return errno;
        return rename(base);
    }

    // The file takes the name `base`, where nothing was. Once it has the name it stays: a folder
    // that cannot be brought to the disk is said, not undone.
    int rename(const std::string &base)
    {
        m_base = base;
        if (m_calls.renameat2(m_folder, m_name.c_str(), m_folder, base.c_str(), 0) != 0)
            return errno;
        m_name.clear();
        if (const int err = syncFolder()) {
            noteWhatHoldsTheName(holding(base, m_written));
            return err;
        }
        return 0;
    }

    // The file takes the name `base` unless something holds it: EEXIST then.
    int claim(const std::string &base)
    {
        m_base = base;
        if (const int err = takeName(base))
            return err;
        removeName();
        return claimed(base);
    }

    void discard()
    {
        if (m_fd >= 0)
            m_calls.close(std::exchange(m_fd, -1));
        removeName();
    }

    void removeStaleCopies() { removeStale(m_calls, m_folder); }

    bool newFileKept() const { return m_newFileKept; }
    bool savedMeanwhile() const { return m_savedMeanwhile; }
    // What the save left, told in fault.
    void tell(FileFault &fault) const
    {
        fault.newFileKept = m_newFileKept;
        fault.savedMeanwhile = m_savedMeanwhile;
        fault.leftOver = m_leftOver;
        fault.leftOverHolds = m_leftOverHolds;
        if (!m_folderSyncs)
            fault.notKept |= FolderNotSynced;
    }

private:
    enum class Holds { Same, Other, Nothing, Unknown };

    int open()
    {
        // A file without a name, where the file system has them and /proc can name it later:
        // nothing shows in the folder before the file is whole, and nothing is left behind if the
        // program ends meanwhile.
        if (m_calls.faccessat(AT_FDCWD, "/proc/self/fd", X_OK, 0) == 0) {
            m_fd = m_calls.openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (m_fd >= 0)
                return 0;
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return errno;
        }
        // Elsewhere a named one, that nobody but its owner may open.
        for (int tries = 0; tries < 100; ++tries) {
            m_name = temporaryName();
            m_fd = m_calls.openat(m_folder, m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (m_fd >= 0) {
                m_nameHolds = Copy::PartOfNewFile;
                m_nameKnown = m_calls.fstat(m_fd, &m_nameFile) == 0;
                return m_nameKnown ? 0 : errno;
            }
            m_name.clear();
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int syncFolder() { return m_folderSyncs ? synced(m_calls.fsync(m_folder)) : 0; }

    int nameOpenFile()
    {
        const std::string self = descriptorPath(m_fd);
        for (int tries = 0; tries < 100; ++tries) {
            const std::string name = temporaryName();
            if (m_calls.linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_name = name;
                m_nameFile = m_written;
                m_nameKnown = true;
                m_nameHolds = Copy::PartOfNewFile;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    // What the name holds now: the file `file`, another, nothing, or what could not be learnt.
    Holds holding(const std::string &name, const struct stat &file) const
    {
        struct stat there{};
        if (m_calls.fstatat(m_folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
            return sameFile(there, file) ? Holds::Same : Holds::Other;
        return errno == ENOENT ? Holds::Nothing : Holds::Unknown;
    }

    // After the names were swapped and the folder could not be brought to the disk: the old file
    // goes back only where both names still hold what this save put there. Where another program
    // saved under the name meanwhile, both names are left alone, and the fault says what is
    // where. A name that cannot be looked at is taken to hold what the save put there.
    void putBack(const std::string &base, const struct stat &old)
    {
        const Holds atName = holding(base, m_written);
        if (atName == Holds::Same && holding(m_name, old) == Holds::Same &&
            m_calls.renameat2(m_folder, m_name.c_str(), m_folder, base.c_str(), RENAME_EXCHANGE) == 0) {
            m_nameFile = m_written;
            m_nameHolds = Copy::NewFile;
            return;
        }
        noteWhatHoldsTheName(atName);
        switch (holding(m_name, old)) {
        case Holds::Nothing:
            m_name.clear();
            break;
        case Holds::Other:
            keepLeftOver(holding(m_name, m_written) == Holds::Same ? Copy::NewFile : Copy::OtherFile);
            break;
        default:
            keepLeftOver(Copy::OldFile);
        }
    }

    void noteWhatHoldsTheName(Holds atName)
    {
        m_newFileKept = atName == Holds::Same || atName == Holds::Unknown;
        m_savedMeanwhile = atName == Holds::Other;
    }

    // Removes the temporary name where it still holds the save's file; elsewhere, or where the
    // removal fails, the name is kept in leftOver().
    void removeName()
    {
        if (m_name.empty())
            return;
        const Holds now = m_nameKnown ? holding(m_name, m_nameFile) : Holds::Unknown;
        if (now == Holds::Nothing) {
            m_name.clear();
            return;
        }
        if (now == Holds::Same && m_calls.unlinkat(m_folder, m_name.c_str(), 0) == 0) {
            m_name.clear();
            return;
        }
        keepLeftOver(now == Holds::Other ? Copy::OtherFile : m_nameHolds);
    }

    // Removes the name `base` where it is still the file given as `mine`.
    bool removeIfSame(const std::string &base, const struct stat &mine)
    {
        return holding(base, mine) == Holds::Same && m_calls.unlinkat(m_folder, base.c_str(), 0) == 0;
    }

    // After a claim the name is there only once the folder is on the disk; a file that cannot
    // be kept goes again, as if never made. One that cannot be removed again is whole under its
    // name, and is told as kept.
    int claimed(const std::string &base)
    {
        if (const int err = syncFolder()) {
            const Holds atName = holding(base, m_written);
            if (atName != Holds::Other && atName != Holds::Nothing && !removeIfSame(base, m_written))
                m_newFileKept = true;
            return err;
        }
        return 0;
    }

    void keepLeftOver(Copy holds)
    {
        if (holds == Copy::OtherFile && keepInSight())
            return;
        m_leftOver = joined(m_folderPath, m_name);
        m_leftOverHolds = holds;
        m_name.clear();
    }

    // The file under the temporary name also gets the name `to`, unless something holds it:
    // EEXIST then. m_name is cleared where the file left it, and still set where the file now
    // has both names.
    int takeName(const std::string &to)
    {
        if (m_calls.renameat2(m_folder, m_name.c_str(), m_folder, to.c_str(), RENAME_NOREPLACE) == 0) {
            m_name.clear();
            return 0;
        }
        if (!lacksCall(errno))
            return errno;
        // Without a rename that refuses to replace, a second name on the file does the same.
        if (m_calls.linkat(m_folder, m_name.c_str(), m_folder, to.c_str(), 0) == 0)
            return 0;
        if (errno != EPERM && !lacksCall(errno))
            return errno;
        // A file system with neither: the name is taken first with an empty file that nothing
        // else can take meanwhile, and the file renamed onto it.
        const int held = m_calls.openat(m_folder, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (held < 0)
            return errno;
        struct stat placeholder{};
        const bool known = m_calls.fstat(held, &placeholder) == 0;
        m_calls.close(held);
        if (m_calls.renameat2(m_folder, m_name.c_str(), m_folder, to.c_str(), 0) != 0) {
            const int err = errno;
            if (known)
                removeIfSame(to, placeholder);
            return err;
        }
        m_name.clear();
        return 0;
    }

    // Another program's file under the temporary name is the user's: it goes to a name the user
    // sees beside the file's, <name>.other-<date>-<time>, which no clean-up takes. False where it
    // cannot, and it stays under the temporary name.
    bool keepInSight()
    {
        struct stat theirs{};
        if (m_base.empty() || m_calls.fstatat(m_folder, m_name.c_str(), &theirs, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        m_nameFile = theirs;
        m_nameKnown = true;
        const std::string stamp = timeStamp(m_calls.time(nullptr));
        for (int n = 1; n <= 100; ++n) {
            const std::string name = asideName(m_base, ".other-" + stamp + (n > 1 ? "-" + std::to_string(n) : ""));
            const int err = takeName(name);
            if (err == EEXIST)
                continue;
            if (err)
                return false;
            // Where the file now has both names, the hidden one goes if it still holds it.
            if (!m_name.empty())
                removeIfSame(m_name, theirs);
            syncFolder();
            m_name.clear();
            m_leftOver = joined(m_folderPath, name);
            m_leftOverHolds = Copy::OtherFile;
            return true;
        }
        return false;
    }

    const SaveCalls &m_calls;
    std::string m_folderPath;
    int m_folder = -1;
    bool m_folderSyncs = true;
    std::string m_name;  // the temporary name, while it is the save's
    std::string m_base;  // the name the file is to take, once known
    struct stat m_nameFile{};  // the file it holds, where known
    bool m_nameKnown = false;
    Copy m_nameHolds = Copy::PartOfNewFile;
    int m_fd = -1;
    struct stat m_written{};
    bool m_newFileKept = false;
    bool m_savedMeanwhile = false;
    std::string m_leftOver;
    Copy m_leftOverHolds = Copy::NewFile;
};

} // namespace

std::string fileSavedAs(const std::string &path, const SaveCalls &calls)
{
    // Only a name that is itself a link names another file; linked folders on the way keep it.
    struct stat st{};
    if (calls.fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
        return path;
    const int fd = calls.openat(AT_FDCWD, path.c_str(), O_PATH | O_CLOEXEC, 0);
    if (fd < 0)
        return path;
    std::string real;
    int err = openFilePath(calls, fd, real);
    if (err == ENOENT)
        err = followLinks(calls, path, real);
    calls.close(fd);
    return err ? path : real;
}

namespace {

// The file a new file is modelled on, as the kernel reaches it; false where it cannot be looked at.
bool findModel(const SaveCalls &calls, const std::string &path, Model &model)
{
    model.path = fileSavedAs(path, calls);
    return calls.fstatat(AT_FDCWD, model.path.c_str(), &model.st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(model.st.st_mode);
}

// The permissions of a new file: those of its model, no wider; where the model cannot be looked
// at, its owner's alone, and no ACL from the folder; with no model, what any program's new file
// gets, or what its file system gives.
int giveNewFileMode(const SaveCalls &calls, int fd, const std::string &shown, const Model *model, bool modelled,
                    Kept &kept)
{
    if (model)
        return keepOwnerAndMode(calls, fd, shown, *model, Taking::NoWider, kept);
    if (!modelled)
        return applyMode(calls, fd, newFileMode(), newFileMode(), false, kept);
    if (const int err = dropFolderAcl(calls, fd, kept))
        return err;
    return applyMode(calls, fd, newFileMode() & 0700, 0700, false, kept);
}

// The file of a save in a folder where only a file's owner may replace it: another user's.
bool protectedInFolder(const SaveCalls &calls, const Target &t)
{
    struct stat folder{};
    return t.old.st_uid != ::geteuid() &&
           calls.fstatat(AT_FDCWD, t.folder.c_str(), &folder, 0) == 0 && (folder.st_mode & S_ISVTX) &&
           folder.st_uid != ::geteuid();
}

FileFault saveFile(const std::string &path, std::string_view bytes, const std::string *modelledOn,
                   const SaveCalls &calls)
{
    Target t;
    if (const int err = findTarget(calls, path, t))
        return faultFromErrno(err, path);
    TemporaryFile file(calls);
    Kept kept;
    // What the save left and could not keep goes with its result, failed or not.
    const auto told = [&](FileFault fault) {
        file.tell(fault);
        fault.notKept |= kept.notKept;
        fault.modeWas = kept.modeWas;
        fault.modeNow = kept.modeNow;
        return fault;
    };
    // A file the kernel made through a link goes again when the save fails.
    const auto failedWith = [&](FileFault fault) {
        file.discard();
        if (t.placeholder && !file.newFileKept() && t.old.st_size == 0) {
            struct stat there{};
            if (calls.fstatat(AT_FDCWD, t.real.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(there, t.old) &&
                there.st_size == 0)
                calls.unlinkat(AT_FDCWD, t.real.c_str(), 0);
        }
        return told(std::move(fault));
    };
    const auto failed = [&](int err, const std::string &name) { return failedWith(faultFromErrno(err, name)); };
    const auto tooOpen = [&] { return failedWith({FileAccessError, path, kWouldBeMoreOpen, false, kept.tooOpenError}); };
    if (t.base.empty() || t.base == "." || t.base == "..")
        return failed(EISDIR, path);
    if (t.exists) {
        if (S_ISDIR(t.old.st_mode))
            return failed(EISDIR, path);
        if (!S_ISREG(t.old.st_mode))
            return {FileAccessError, path, kNotOrdinaryFile};
        // Renaming over the file would succeed where writing it may not: ask as a write would.
        if (calls.faccessat(AT_FDCWD, t.real.c_str(), W_OK, AT_EACCESS) != 0) {
            const int err = errno;
            // Another name helps with a read-only file in a folder that takes new files; with a
            // folder the user may not write in, only another folder does.
            if (err != EACCES)
                return failed(err, path);
            if (calls.faccessat(AT_FDCWD, t.folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
                return failed(EACCES, t.folder);
            return {PermissionDenied, path, kReadOnlyFile, true, EACCES};
        }
    }
    // The permissions come from the file replaced, or from the model of a new file.
    Model model;
    bool modelKnown = false;
    if (modelledOn) {
        modelKnown = findModel(calls, *modelledOn, model);
    } else if (t.exists) {
        model = {t.real, t.old};
        modelKnown = true;
    }

    if (const int err = file.create(t.folder)) {
        // A save writes in the folder: where it may not, the folder is the cause.
        const bool folderRefused = err == EACCES || err == EPERM || err == EROFS;
        return failed(err, folderRefused ? t.folder : path);
    }
    const bool limited = modelKnown || modelledOn;
    if (const int err = privateWhileWriting(calls, file.fd(), modelKnown ? &model : nullptr, limited, kept))
        return failed(err, path);
    if (kept.tooOpen)
        return tooOpen();
    if (const int err = file.write(bytes))
        return failed(err, path);
    // Only now, with the bytes whole, the file gets the permissions it will have; until then
    // only its owner may open it.
    const int given = modelledOn || !t.exists
                          ? giveNewFileMode(calls, file.fd(), path, modelKnown ? &model : nullptr, modelledOn, kept)
                          : keepOwnerAndMode(calls, file.fd(), path, model, Taking::Everything, kept);
    if (given)
        return failed(given, path);
    if ((t.exists || modelledOn) && kept.tooOpen)
        return tooOpen();
    if (t.exists && t.old.st_nlink > 1)
        kept.notKept |= LinksNotKept;
    if (const int err = file.finish())
        return failed(err, path);
    if (const int err = t.exists ? file.replace(t.base, t.old) : file.rename(t.base)) {
        // In a folder where only a file's owner may replace it, only that file is refused.
        if ((err == EPERM || err == EACCES) && t.exists && protectedInFolder(calls, t))
            return failedWith({PermissionDenied, path, kOthersFileInSharedFolder, true, err});
        return failed(err, path);
    }
    file.removeStaleCopies();
    return told({});
}

} // namespace

FileFault saveUserFile(const std::string &path, std::string_view bytes, const SaveCalls &calls)
{
    return saveFile(path, bytes, nullptr, calls);
}

FileFault saveFileModelledOn(const std::string &path, std::string_view bytes, const std::string &model,
                             const SaveCalls &calls)
{
    return saveFile(path, bytes, &model, calls);
}

namespace {
constexpr std::size_t kWriteSize = std::size_t(64) << 10;
constexpr int kMostNames = 100000;
} // namespace

struct PendingFile::Impl
{
    Impl(std::string folder, std::function<std::string(int)> nameFor, const SaveCalls &calls)
        : folder(std::move(folder)), nameFor(std::move(nameFor)), calls(calls), file(calls)
    {
    }

    FileFault failed(int err) { return fault = faultFromErrno(err, likelyPath()); }
    std::string pathInFolder(const std::string &name) const { return joined(folder, name); }
    std::string likelyPath() const;
    int giveMode(Kept &kept);

    int flush()
    {
        const int err = file.write(buffer);
        buffer.clear();
        return err;
    }

    std::string folder;
    std::function<std::string(int)> nameFor;
    const SaveCalls &calls;
    TemporaryFile file;
    bool begun = false;
    std::string buffer;  // what is written in pieces goes to the file in large ones
    FileFault fault;
    std::string like;  // the file whose permissions are the most this one may have
};

// Any new file's permissions, or those of the file it is to be no more open than.
int PendingFile::Impl::giveMode(Kept &kept)
{
    if (like.empty())
        return giveNewFileMode(calls, file.fd(), {}, nullptr, false, kept);
    Model model;
    const bool known = findModel(calls, like, model);
    return giveNewFileMode(calls, file.fd(), {}, known ? &model : nullptr, true, kept);
}

PendingFile::PendingFile(std::string folder, std::function<std::string(int)> nameFor, const SaveCalls &calls)
    : m(std::make_unique<Impl>(std::move(folder), std::move(nameFor), calls))
{
}

PendingFile::~PendingFile() = default;

void PendingFile::openNoWiderThan(const std::string &file)
{
    m->like = file;
}

FileFault PendingFile::begin()
{
    if (const int err = m->file.create(m->folder.empty() ? std::string(".") : m->folder))
        return m->failed(err);
    Kept kept;
    Model model;
    const bool known = !m->like.empty() && findModel(m->calls, m->like, model);
    if (const int err = privateWhileWriting(m->calls, m->file.fd(), known ? &model : nullptr, !m->like.empty(), kept)) {
        m->file.discard();
        return m->failed(err);
    }
    if (kept.tooOpen) {
        m->file.discard();
        return m->fault = {FileAccessError, m->likelyPath(), kWouldBeMoreOpen, false, kept.tooOpenError};
    }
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
    Kept kept;
    if (const int err = m->giveMode(kept))
        return m->failed(err);
    if (kept.tooOpen)
        return m->fault = {FileAccessError, m->likelyPath(), kWouldBeMoreOpen, false, kept.tooOpenError};
    if (const int err = m->file.finish())
        return m->failed(err);
    for (int n = 1; n <= kMostNames; ++n) {
        const std::string name = m->nameFor(n);
        const int err = m->file.claim(name);
        if (err == EEXIST)
            continue;
        FileFault result = faultFromErrno(err, m->pathInFolder(name));
        if (err)
            m->file.discard();
        m->file.tell(result);
        // A file that could not be removed again after a failure is whole under its name.
        if (!err || result.newFileKept) {
            m_path = m->pathInFolder(name);
            m->begun = false;
        }
        if (err)
            return m->fault = result;
        m->file.removeStaleCopies();
        return result;
    }
    return m->failed(EEXIST);
}

std::string PendingFile::Impl::likelyPath() const
{
    for (int n = 1; n <= kMostNames; ++n) {
        const std::string path = pathInFolder(nameFor(n));
        struct stat st{};
        if (calls.fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return path;
    }
    return pathInFolder(nameFor(1));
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
