#pragma once

#include "input/DataFile.h"
#include "platform/core/TextFile.h"

#include <memory>
#include <string>

namespace zovek {

// A shipped data file read as Old reads it; null when it cannot be read or holds a mistake.
inline std::unique_ptr<Problem> readShippedSample(const std::string &folder, const std::string &name)
{
    std::string bytes;
    if (readWholeFile(folder + "/" + name, bytes) != 0)
        return nullptr;
    auto p = std::make_unique<Problem>();
    if (!readDataFile(bytes, *p).ok())
        return nullptr;
    return p;
}

} // namespace zovek
