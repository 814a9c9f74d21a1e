#pragma once

#include <string>

namespace zovek {

// What went wrong with a file or folder operation: the run-time error number that ErrorText
// turns into words, the name it failed on, and the host's own reason for the failure.
struct FileFault
{
    int number = 0;
    std::string file;
    std::string reason;
    // The file itself may not be written while its folder takes new files, so another name in
    // the same folder would do; false for a folder the user may not write in.
    bool readOnlyFile = false;
    // The host's errno for the failure, so that callers tell causes apart by number; 0 where
    // no system call failed.
    int hostError = 0;
    // What a save left on the disk besides the old file. newFileKept: the new file took the name,
    // whole and synced, but its folder could not be brought to the disk. savedMeanwhile: another
    // program put its own file under the name while the save worked, and the save left it there.
    // leftOver: a hidden copy the save could not remove, or would not (also after a save that
    // succeeded), holding what leftOverHolds says.
    enum class Copy { NewFile, PartOfNewFile, OldFile, OtherFile };
    bool newFileKept = false;
    bool savedMeanwhile = false;
    std::string leftOver = {};
    Copy leftOverHolds = Copy::NewFile;
    // What the saved file could not keep of the one it replaced, and what the save could not make
    // sure of: a set of the NotKept flags below, with the permissions asked for and given where
    // those differ.
    unsigned notKept = 0;
    unsigned modeWas = 0, modeNow = 0;

    explicit operator bool() const { return number != 0; }
};

enum NotKept : unsigned {
    OwnerNotKept = 1,
    GroupNotKept = 2,
    AclNotKept = 4,
    AttributesNotKept = 8,
    ModeNotKept = 16,
    LinksNotKept = 32,     // the old file had other names, which keep the old bytes
    FolderNotSynced = 64,  // a folder that may be written but not listed cannot be brought to the disk
};

// The fault for a failed system call's errno on file; no fault for 0.
FileFault faultFromErrno(int err, const std::string &file);

// The line that follows a numbered error text: a line break, the file's name and the host's
// reason; empty when the host gave no reason.
std::string faultLine(const FileFault &fault);

// The reason given for a name that is there but is no ordinary file (a FIFO, a device, a socket).
inline constexpr const char *kNotOrdinaryFile = "Not an ordinary file";
// The reason given for a folder where a file is to be read.
inline constexpr const char *kIsFolder = "A folder, not a file";
// The reason given for a read-only file in a folder the user may write in.
inline constexpr const char *kReadOnlyFile = "Read-only file";
// The reason given for another user's file in a folder where only a file's owner may replace or
// remove it (a shared folder with the sticky bit): the folder takes other files.
inline constexpr const char *kOthersFileInSharedFolder =
    "Another user's file, in a folder where only a file's owner may replace it";
// The reason given where a folder's file system would leave a new file open to more users than
// it may be, and cannot be made to narrow that.
inline constexpr const char *kWouldBeMoreOpen =
    "The folder's file system would open the file to more users than it may have, and cannot change that";

} // namespace zovek
