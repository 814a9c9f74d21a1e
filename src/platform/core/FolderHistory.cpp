#include "FolderHistory.h"

#include <cctype>
#include <utility>

namespace zovek {

bool equalsIgnoringCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

FolderHistory FolderHistory::fromDataPath(const std::string &bytes)
{
    FolderHistory h;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // A folder name never holds a line feed, so a file saved by an ordinary editor keeps its lines.
        size_t end = bytes.find_first_of("\r\n", pos);
        std::string line = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? bytes.size() : end + 1;
        if (pos < bytes.size() && end != std::string::npos && bytes[end] == '\r' && bytes[pos] == '\n')
            ++pos;
        ++h.PathCount;
        h.DataPathList[size_t(h.PathCount)] = std::move(line);
        if (h.PathCount != 1 && equalsIgnoringCase(h.DataPathList[size_t(h.PathCount)], h.DataPathList[1]))
            --h.PathCount;
        if (h.PathCount == kReadLimit)
            break;
    }
    for (size_t i = size_t(h.PathCount) + 1; i < h.DataPathList.size(); ++i)
        h.DataPathList[i].clear();
    return h;
}

std::string FolderHistory::toDataPath() const
{
    std::string out;
    for (int i = 1; i <= PathCount; ++i)
        out += DataPathList[size_t(i)] + "\r\n";
    return out;
}

FolderHistory::Change FolderHistory::insertAtTop(const std::string &folder)
{
    // Same result as inserting first and then removing the first older exact copy, but done in
    // the other order so a full list never runs past its end.
    Change change;
    int older = 0;
    for (int k = 1; k <= PathCount && !older; ++k)
        if (DataPathList[size_t(k)] == folder)
            older = k;
    if (older) {
        for (int i = older; i < PathCount; ++i)
            DataPathList[size_t(i)] = DataPathList[size_t(i + 1)];
        DataPathList[size_t(PathCount)].clear();
        --PathCount;
        change.removedListItem = older; // its list position once the folder stands at position 0
    } else if (PathCount == kCapacity) {
        // A full list gives up its oldest entry.
        DataPathList[size_t(PathCount)].clear();
        --PathCount;
        change.droppedOldest = true;
    }
    for (int i = PathCount; i >= 1; --i)
        DataPathList[size_t(i + 1)] = DataPathList[size_t(i)];
    DataPathList[1] = folder;
    ++PathCount;
    return change;
}

} // namespace zovek
