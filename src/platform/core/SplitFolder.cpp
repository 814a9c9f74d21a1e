#include "SplitFolder.h"

#include "platform/core/Paths.h"

namespace zovek {

void SplitFolder(const std::string &fullName, std::string &folder)
{
    // The drive part is never searched; a name without a separator after it keeps just the drive part.
    // The old ten-level search limit left deep folders stale, so every separator counts.
    if (fullName.size() <= kDrivePartLength) {
        folder = fullName;
        return;
    }
    const auto last = fullName.find_last_of(kSep);
    if (last == std::string::npos || last < kDrivePartLength)
        folder = fullName.substr(0, kDrivePartLength);
    else
        folder = fullName.substr(0, last + 1);
}

} // namespace zovek
