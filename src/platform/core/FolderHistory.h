#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace zovek {

// The remembered data folders: entries 1..PathCount of DataPathList, most recent first.
class FolderHistory
{
public:
    static constexpr int kCapacity = 20;
    static constexpr int kReadLimit = 8;

    std::array<std::string, kCapacity + 1> DataPathList;
    short PathCount = 0;

    // Reads the DataPath file's bytes: a line ends at CR, LF or CR LF,
    // at most eight entries, later copies of the first line dropped without regard to case.
    static FolderHistory fromDataPath(const std::string &bytes);
    // The DataPath file's bytes: one entry a line, each ending in CR LF.
    std::string toDataPath() const;

    // What the chooser's list must do to follow an insertAtTop.
    struct Change
    {
        bool droppedOldest = false; // the last list item went, to make room
        int removedListItem = -1;   // list item of an older equal entry that went, or -1
    };
    // Puts folder at entry 1 and removes an older exactly equal entry.
    Change insertAtTop(const std::string &folder);

    // Every line of a DataPath file, read as fromDataPath reads them but past the eighth too,
    // each kept as a fingerprint of its bytes.
    using Lines = std::set<std::pair<std::uint64_t, std::uint64_t>>;
    static Lines linesOf(const std::string &bytes);
    // Takes in the folders that the file now holds but did not hold when this run read it:
    // another copy of the program saved them meanwhile. They follow entry 1 in the file's
    // order, so the next start still reads them; folders already remembered are not repeated.
    void mergeAddedSince(const Lines &readAtStart, const std::string &bytesNow);
};

bool equalsIgnoringCase(const std::string &a, const std::string &b);

} // namespace zovek
