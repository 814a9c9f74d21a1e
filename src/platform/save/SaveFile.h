#pragma once

#include "platform/core/FileFault.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace zovek {

// Every system call a save makes. The host's are used; a test puts failing ones in their place
// to see a save fail where a disk, a quota, a network share or a file system that lacks a call
// would make it fail.
struct SaveCalls
{
    int (*openat)(int folder, const char *name, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void *bytes, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*renameat2)(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags);
    int (*linkat)(int fromFolder, const char *from, int toFolder, const char *to, int flags);
    int (*unlinkat)(int folder, const char *name, int flags);
    int (*fstat)(int fd, struct stat *st);
    int (*fstatat)(int folder, const char *name, struct stat *st, int flags);
    ssize_t (*readlinkat)(int folder, const char *name, char *to, std::size_t size);
    int (*faccessat)(int folder, const char *name, int mode, int flags);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*fchmod)(int fd, mode_t mode);
    ssize_t (*llistxattr)(const char *path, char *names, std::size_t size);
    ssize_t (*lgetxattr)(const char *path, const char *name, void *value, std::size_t size);
    int (*fsetxattr)(int fd, const char *name, const void *value, std::size_t size, int flags);
    int (*flock)(int fd, int operation);
    ssize_t (*getdents64)(int fd, void *entries, std::size_t size);
    time_t (*time)(time_t *now);

    static const SaveCalls &host();
};

// The one way a file the user owns is saved (data files, DataPath, edited texts).
// The bytes go to a temporary file in the target's folder that only its owner may open; once
// whole they get the old file's owner, attributes and permissions, reach the disk, checked, and
// the file takes the target's name in one step; the folder is then brought to the disk too.
// - A failure before the file takes the name leaves the old file byte for byte and no temporary
//   file behind. Once it has the name nothing removes it: where the folder cannot then be
//   brought to the disk the fault says so (newFileKept), and the old file comes back only where
//   the file system swapped the two names. Whatever the save could not clean up is named in
//   the fault (leftOver), also when the save itself succeeded.
// - A file the user may not write, a folder, or anything but an ordinary file is refused; a
//   folder the user may not write in is named as the cause.
// - The saved file keeps the permissions, extended attributes (its access ACL among them) and
//   owner and group of the file it replaces, where the user may give them (root always may); it
//   never has more permission than that file at any moment, and where the ACL or the group
//   cannot be kept the group gets no more than it had.
// - Links are followed by the kernel, with its protections: the file a link leads to gets the
//   bytes and the link stays, as an editor treats a link.
// - Temporary files a killed program left in the folder are removed by the next save there once
//   they are a day old and no program holds them.
// path is in the file system's encoding. Returns no fault, or what failed and why.
FileFault saveUserFile(const std::string &path, std::string_view bytes, const SaveCalls &calls = SaveCalls::host());

// The file a save of path would write, for questions before it: where path is itself a link, the
// file its links lead to as the kernel follows them; path itself otherwise, and where nothing is
// there yet or the kernel will not follow.
std::string fileSavedAs(const std::string &path, const SaveCalls &calls = SaveCalls::host());

// A new file made of output that comes a piece at a time (a printout). begin() makes a
// temporary file in `folder` at once, so a folder that takes no file fails before the work is
// done; append() writes to it as the output comes, each write checked; commit() brings the file
// to the disk and gives it the first of the names nameFor(1), nameFor(2), ... that nothing in
// the folder holds. A name is never taken from a file, a folder or a link that is there, even one
// that appears meanwhile, and never followed through a link. Left without a commit, or failed,
// it leaves nothing behind. folder is in the file system's encoding.
class PendingFile
{
public:
    PendingFile(std::string folder, std::function<std::string(int)> nameFor, const SaveCalls &calls = SaveCalls::host());
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    FileFault begin();
    // A failure is kept: later appends do nothing and commit reports it.
    FileFault append(std::string_view bytes);
    FileFault commit();

    // The folder and the first free name in it now: where the file would go if it were
    // committed at once, for messages before the commit.
    std::string likelyPath() const;
    // The file as committed; empty before.
    const std::string &path() const { return m_path; }
    // The first failure met so far, kept for the commit to report.
    const FileFault &failure() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    std::string m_path;
};

} // namespace zovek
