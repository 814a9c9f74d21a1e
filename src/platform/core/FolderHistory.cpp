#include "FolderHistory.h"

#include "platform/core/Fingerprint.h"

#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

namespace zovek {

namespace {

// Hands each line of a DataPath file to take until it returns false: a line ends at CR, LF or
// CR LF, and a last line without an end counts too.
template <typename Take>
void forEachLine(const std::string &bytes, Take take)
{
    size_t pos = 0;
    while (pos < bytes.size()) {
        // A folder name never holds a line feed, so a file saved by an ordinary editor keeps its lines.
        const size_t end = bytes.find_first_of("\r\n", pos);
        const std::string_view line =
            std::string_view(bytes).substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? bytes.size() : end + 1;
        if (pos < bytes.size() && end != std::string::npos && bytes[end] == '\r' && bytes[pos] == '\n')
            ++pos;
        if (!take(line))
            return;
    }
}

std::pair<std::uint64_t, std::uint64_t> lineKey(std::string_view line)
{
    const TextFingerprint f = fingerprintOf(line);
    return {f.size, f.hash};
}

} // namespace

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
    forEachLine(bytes, [&h](std::string_view line) {
        ++h.PathCount;
        h.DataPathList[size_t(h.PathCount)] = line;
        if (h.PathCount != 1 && equalsIgnoringCase(h.DataPathList[size_t(h.PathCount)], h.DataPathList[1]))
            --h.PathCount;
        return h.PathCount != kReadLimit;
    });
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

FolderHistory::Lines FolderHistory::linesOf(const std::string &bytes)
{
    Lines lines;
    forEachLine(bytes, [&lines](std::string_view line) {
        lines.insert(lineKey(line));
        return true;
    });
    return lines;
}

void FolderHistory::mergeAddedSince(const Lines &readAtStart, const std::string &bytesNow)
{
    std::vector<std::string> added;
    forEachLine(bytesNow, [&](std::string_view line) {
        if (line.empty() || readAtStart.count(lineKey(line)))
            return true;
        const std::string folder(line);
        for (int k = 1; k <= PathCount; ++k)
            if (DataPathList[size_t(k)] == folder)
                return true;
        // The reader would drop it as a copy of the first entry.
        if (PathCount > 0 && equalsIgnoringCase(folder, DataPathList[1]))
            return true;
        for (const std::string &a : added)
            if (a == folder)
                return true;
        added.push_back(folder);
        return true;
    });
    if (added.empty())
        return;
    // Entry 1 stays the folder this run ended in; the others' folders come next, then the rest
    // of this run's list, the oldest giving way once the list is full.
    std::vector<std::string> merged;
    if (PathCount > 0)
        merged.push_back(DataPathList[1]);
    merged.insert(merged.end(), added.begin(), added.end());
    for (int k = 2; k <= PathCount; ++k)
        merged.push_back(DataPathList[size_t(k)]);
    if (merged.size() > size_t(kCapacity))
        merged.resize(size_t(kCapacity));
    for (auto &entry : DataPathList)
        entry.clear();
    PathCount = short(merged.size());
    for (size_t i = 0; i < merged.size(); ++i)
        DataPathList[i + 1] = std::move(merged[i]);
}

} // namespace zovek
