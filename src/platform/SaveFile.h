#pragma once

#include "platform/FileFault.h"

#include <memory>
#include <string>
#include <string_view>

namespace zovek {

// The one way a file the user owns is saved (data files, DataPath, edited texts).
// The bytes go to a temporary file in the target's folder, reach the disk, and replace the
// target in one rename, so a failure at any step leaves the old file byte for byte.
// - A file the user may not write, a folder, or anything but an ordinary file is refused.
// - The saved file keeps the permissions of the file it replaces, and its owner and group where
//   the user may give them (root always may).
// - A symbolic link is written through: its target gets the bytes and the link stays.
// - The temporary name fits the folder whatever the length of the target's name.
// path is in the file system's encoding. Returns no fault, or what failed and why.
FileFault saveUserFile(const std::string &path, std::string_view bytes);

// A new file made of output that is ready only at the end (a printout): begin() makes the
// temporary file beside `path` at once, so a folder that takes no file fails before the work
// is done; commit() writes every byte, brings them to the disk and gives the file its name, as
// saveUserFile does. Left without a commit, it leaves nothing behind. path is in the file
// system's encoding and is taken as it stands (no links followed, no name shortened).
class PendingFile
{
public:
    explicit PendingFile(const std::string &path);
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    FileFault begin();
    FileFault commit(std::string_view bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace zovek
