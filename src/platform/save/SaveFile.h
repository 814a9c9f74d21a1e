#pragma once

#include "platform/core/FileFault.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace zovek {

// The system calls that decide whether a save reached the disk. The host's are used; a test
// puts failing ones in their place to see a save fail where a disk, a quota or a network share
// would make it fail.
struct SaveCalls
{
    ssize_t (*write)(int fd, const void *bytes, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*renameat2)(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags);
    int (*linkat)(int fromFolder, const char *from, int toFolder, const char *to, int flags);

    static const SaveCalls &host();
};

// The one way a file the user owns is saved (data files, DataPath, edited texts).
// The bytes go to a temporary file in the target's folder and reach the disk, checked, before
// that file takes the target's place in one step; the folder is then brought to the disk too. A
// failure at any step leaves the old file byte for byte and no temporary file behind.
// - A file the user may not write, a folder, or anything but an ordinary file is refused.
// - The saved file keeps the permissions of the file it replaces, and its owner and group where
//   the user may give them (root always may).
// - A symbolic link is written through: the file it points to gets the bytes and the link stays,
//   as an editor treats a link.
// path is in the file system's encoding. Returns no fault, or what failed and why.
FileFault saveUserFile(const std::string &path, std::string_view bytes, const SaveCalls &calls = SaveCalls::host());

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
