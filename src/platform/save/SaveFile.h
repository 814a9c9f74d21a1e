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

struct error_context;

namespace zovek {

// Every system call a save makes, and the two library calls that copy a file's permissions
// (with its ACL) and its extended attributes. The host's are used; a test puts failing ones in
// their place to see a save fail where a disk, a quota, a network share or a file system that
// lacks a call would make it fail.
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
    ssize_t (*fgetxattr)(int fd, const char *name, void *value, std::size_t size);
    int (*fremovexattr)(int fd, const char *name);
    // libacl's perm_copy_fd and libattr's attr_copy_fd; each reports a failure through the
    // context's error function, with errno set.
    int (*permCopy)(const char *fromPath, int from, const char *toPath, int to, ::error_context *errors);
    int (*attrCopy)(const char *fromPath, int from, const char *toPath, int to,
                    int (*check)(const char *name, ::error_context *), ::error_context *errors);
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
//   the file system swapped the two names and both names still hold what the save put there;
//   a file another program saved under the name meanwhile is never moved or removed
//   (savedMeanwhile). Nothing is removed by name unless the name still holds the file the save
//   put there. Whatever the save could not clean up is named in the fault (leftOver), also when
//   the save itself succeeded; a file of another program's that the save moved off the name
//   goes to a name the user sees beside it, <name>.other-<date>-<time>, which no clean-up takes.
// - A file the user may not write, a folder, or anything but an ordinary file is refused; a
//   folder the user may not write in is named as the cause, and another user's file in a folder
//   where only a file's owner may replace it is named alone (kOthersFileInSharedFolder).
// - The saved file keeps the permissions, the access ACL (or its absence: an ACL the folder
//   would give a new file goes), the extended attributes and the owner and group of the file it
//   replaces, where the user may give them (root always may) and the file system keeps them: the
//   owner and group are looked at once given, since a file system may ignore the change. It
//   never has more permission than that file at any moment: before the first byte goes in, the
//   temporary file is its owner's alone, or where the file system will not make it so, no more
//   open than the old file, or the save stops there. Where the ACL or the group cannot be kept
//   the group gets no more than it had (a group that is not the old one no more than all
//   users), and a file system that cannot take permissions and would leave the file more open
//   than before takes no save. What could not be kept, hard links among it, is said in the
//   result (notKept), as is a folder that could not be brought to the disk because it may not be
//   listed.
// - Links are followed by the kernel, with its protections: the file a link leads to gets the
//   bytes and the link stays, as an editor treats a link.
// - Temporary files a killed program left in the folder are removed by the next save there once
//   they are a day old and no program holds them; only names this program made are taken for
//   its temporary files.
// path is in the file system's encoding. Returns no fault, or what failed and why; with no
// fault, what the save left or could not keep is still in the result.
FileFault saveUserFile(const std::string &path, std::string_view bytes, const SaveCalls &calls = SaveCalls::host());

// Saves as saveUserFile does a file made from another, `model` (a result of a data file): it is
// open to no more users than the model, at any moment, whether or not a file was there before.
// It takes the model's permissions as far as the user's new files may have them, the model's
// group where it can be given (root gives the model's owner too) and its ACL with it; where the
// group cannot be given, the group gets no more than all users, and where the model cannot be
// looked at, the file is its owner's alone. A file system that would leave it more open takes
// no save. None of the model's extended attributes are taken.
FileFault saveFileModelledOn(const std::string &path, std::string_view bytes, const std::string &model,
                             const SaveCalls &calls = SaveCalls::host());

// The file a save of path would write, for questions before it: where path is itself a link, the
// file its links lead to as the kernel follows them; path itself otherwise, and where nothing is
// there yet or the kernel will not follow.
std::string fileSavedAs(const std::string &path, const SaveCalls &calls = SaveCalls::host());

// A new file made of output that comes a piece at a time (a printout). begin() makes a
// temporary file in `folder` at once, so a folder that takes no file, or would leave it more
// open than it may be, fails before the work is done; append() writes to it as the output comes,
// each write checked; commit() brings the file to the disk and gives it the first of the names
// nameFor(1), nameFor(2), ... that nothing in the folder holds. A name is never taken from a
// file, a folder or a link that is there, even one that appears meanwhile, and never followed
// through a link. Left without a commit, or failed, it leaves nothing behind, except a file that
// has its name and could not be removed again when its folder could not be brought to the disk:
// that commit fails with newFileKept, and path() names the file. folder is in the file system's
// encoding.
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

    // The file is to be open to no more users than `file` (the text it prints), as a file that
    // saveFileModelledOn models on it. Where the file system cannot make it so, begin() fails
    // before anything is written, or the commit does. Set before begin().
    void openNoWiderThan(const std::string &file);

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
