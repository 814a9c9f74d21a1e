#pragma once

#include "platform/core/Fingerprint.h"

#include <string>
#include <string_view>

namespace zovek {

// What a file held when a window last read or wrote it, so that its next save can tell whether
// another window, another copy of the program or another program has written the file since.
// The content is compared, not the time: a file touched but not changed is no change, and a
// change within the same second on a coarse clock is still one.
class FileStamp
{
public:
    FileStamp() = default;
    // The file at path held bytes when it was read or written.
    FileStamp(std::string path, std::string_view bytes);
    // What the file at path holds now; an empty stamp when it cannot be read.
    static FileStamp ofFile(const std::string &path);

    bool empty() const { return m_path.empty(); }
    const std::string &path() const { return m_path; }

    // True when path names the stamped file and that file now holds other bytes. A file that is
    // gone, or that cannot be read now, counts as unchanged: nothing readable is lost by saving.
    bool changedOnDisk(const std::string &path) const;
    // True when the stamped file can still be read and holds what it held: gone, unreadable or
    // changed is not the same.
    bool sameOnDisk() const;

private:
    std::string m_path;
    TextFingerprint m_print;
};

// The question asked before a window saves over a file that changed since it read or wrote it.
std::string changedOnDiskQuestion(const std::string &file, const std::string &window);

// The question asked before a window's changes that are not saved would be given up: the window,
// its file where it has one, then question.
std::string unsavedChangesQuestion(const std::string &window, const std::string &file, const std::string &question);

} // namespace zovek
