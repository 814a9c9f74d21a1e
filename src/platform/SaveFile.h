#pragma once

#include "platform/FileFault.h"

#include <string>
#include <string_view>

namespace zovek {

// The one way a file the user owns is saved (data files, DataPath, edited texts).
// The bytes go to a temporary file in the target's folder, reach the disk, and replace the
// target in one rename, so a failure at any step leaves the old file byte for byte.
// - A file the user may not write, a folder, or anything but an ordinary file is refused.
// - The saved file keeps the permissions of the file it replaces.
// - A symbolic link is written through: its target gets the bytes and the link stays.
// - The temporary name fits the folder whatever the length of the target's name.
// path is in the file system's encoding. Returns no fault, or what failed and why.
FileFault saveUserFile(const std::string &path, std::string_view bytes);

} // namespace zovek
