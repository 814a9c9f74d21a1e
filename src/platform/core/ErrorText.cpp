/*
 * Turns run-time error numbers and FileFault records into the words shown to users. errorText
 * gives each known number its message and any other number a general one, and errorMessage adds
 * the file's reason line. saveAdvice, saveFailedLine and saveLeftLines compose what a failed or
 * partial save tells the user, reading the fault's flags, leftover copy and notKept set.
 */
#include "ErrorText.h"

#include "platform/core/RunError.h"

namespace zovek {

std::string errorText(int number)
{
    // NoError has no case, so it and every unlisted number get the default text.
    switch (number) {
    case Overflow:
        return "OVERFLOW. (The result of a calculation is too large to be represented within the range allowed for floating-point numbers.  The values of some input paramters are wrong or missing.  Please run ZOVEK or VURUZAVU again to obtain the correct data.)";
    case OutOfMemory:
        return "OUT OF MEMORY.";
    case SubscriptOutOfRange:
        return "SUBSCRIPT OUT OF RANGE. (An array element was referenced with a subscript that was outside the dimension of the array.  The values of some input paramters are wrong or missing.  Please run ZOVEK or VURUZAVU again to obtain the correct data.)";
    case DivisionByZero:
        return "DIVISION BY ZERO. (A division by zero is encountered in an expression with the denomination being zero, or an exponentiation operation results in zero being raised to a negative power.  The values of some input paramters are wrong or missing.  Please run ZOVEK or VURUZAVU again to obtain the correct data.)";
    case FileNotFound:
        return "FILE NOT FOUND. (The required file to run this program has not been created.  Please run ZOVEK or VURUZAVU first to generate the required file.)";
    case FileAlreadyOpen:
        return "FILE ALREADY OPEN. (Because of an unexpected error, the execution stops but the file has not been closed.  Please exit ZOVEK2008 and run it again.)";
    case DiskFull:
        return "DISK FULL.";
    case InputPastEndOfFile:
        return "INPUT PAST END OF FILE. (An INPUT statement reads from an empty file or from a file in which all data have already been read.  Because the data file is incomplete, you may have to compare the data file with the 'Data Arrangement' menu on the Editor Screen or to run the data file by ZOVEK and find out which line is wrong.";
    case DiskNotReady:
        return "DISK NOT READY";
    default:
        return "UNKNOWN ERROR. (Please run ZOVEK or VURUZAVU again.)";
    }
}

std::string errorMessage(const FileFault &fault)
{
    return "ERROR MESSAGE: " + errorText(fault.number) + faultLine(fault);
}

bool errorHasText(int number)
{
    // A number has its own text exactly when that text differs from the default that NoError gets.
    return errorText(number) != errorText(NoError);
}

std::string saveAdvice(const FileFault &fault)
{
    // The shared-folder reason is matched before the number, and its advice is given whatever the
    // number is.
    if (fault.reason == kOthersFileInSharedFolder)
        return "Only this file cannot be replaced; its folder takes other files.  Please choose another name with "
               "'Save As'.";
    switch (fault.number) {
    case FileNotFound:
    case PathNotFound:
        return "Its folder does not exist.  Please choose another folder with 'Save As'.";
    case PermissionDenied:
        // readOnlyFile tells a file that may not be written from a folder that may not be written,
        // and so whether a new name or a new folder helps.
        return fault.readOnlyFile ? "The file is read-only.  Please choose another name with 'Save As'."
                                  : "You may not write there.  Please choose another folder with 'Save As'.";
    case DiskFull:
        return "The disk is full.  Please make room on it, or choose another disk with 'Save As'.";
    case DiskNotReady:
        return "The disk cannot be reached.  Please check it, then save again.";
    default:
        return "Please choose another name or folder with 'Save As'.";
    }
}

std::string saveFailedLine(const FileFault &fault, const std::string &what)
{
    return "ERROR MESSAGE: " + what + (fault.newFileKept ? " was written, but may not be kept." : " was not saved.");
}

namespace {

// Permissions as a listing shows them: rw-r--r--.
std::string permissions(unsigned mode)
{
    std::string shown;
    // Owner, group and others in turn, three bits each. Mode 0644 gives 6 = rw-, 4 = r-- and 4 =
    // r--, so rw-r--r--.
    for (int shift = 6; shift >= 0; shift -= 3) {
        shown += mode >> shift & 4 ? 'r' : '-';
        shown += mode >> shift & 2 ? 'w' : '-';
        shown += mode >> shift & 1 ? 'x' : '-';
    }
    return shown;
}

} // namespace

std::string saveLeftLines(const FileFault &fault)
{
    std::string lines;
    // Each sentence is preceded by a line break, so a non-empty result begins with one and can
    // follow the first line directly.
    const auto line = [&lines](const std::string &text) { lines += "\n" + text; };
    if (fault.newFileKept)
        line("The new file is whole under its name, but its folder could not be brought to the disk, so a power "
             "failure may still undo the save.");
    if (fault.savedMeanwhile)
        line("Meanwhile another program saved a file under the same name; that file is kept under it.");
    if (!fault.leftOver.empty()) {
        switch (fault.leftOverHolds) {
        case FileFault::Copy::NewFile:
            line("A copy of the new file could not be removed: " + fault.leftOver + ".");
            break;
        case FileFault::Copy::PartOfNewFile:
            line("A part-written copy of the new file could not be removed: " + fault.leftOver + ".");
            break;
        case FileFault::Copy::OldFile:
            // On a failed save the old file survives as this copy. After a successful save the
            // copy holds old contents that removal failed to clear.
            line((fault ? "The old file is kept as " : "The old file could not be removed and is kept as ") +
                 fault.leftOver + ".");
            break;
        case FileFault::Copy::OtherFile:
            line("A file another program saved there meanwhile is kept as " + fault.leftOver + ".");
            break;
        }
    }
    // What the file under the name could not keep, where that file is the new one.
    if (fault && !fault.newFileKept)
        return lines;
    const unsigned notKept = fault.notKept;
    // Flags are tested one by one, so several may each add a line, always in this fixed order.
    if (notKept & FolderNotSynced)
        line("Its folder may not be listed, so it could not be brought to the disk: a power failure may still undo "
             "the save.");
    if (notKept & OwnerNotKept)
        line("The file now belongs to you: its owner could not be kept.");
    if (notKept & GroupNotKept)
        line("The file's group could not be kept, so its group now may do no more than all other users.");
    if (notKept & AclNotKept)
        line("The file's access control list could not be kept, so the users and groups it named may no longer "
             "open the file.");
    if (notKept & AttributesNotKept)
        line("Some of the file's extended attributes could not be kept.");
    if (notKept & ModeNotKept)
        line("The file's permissions could not be kept: its folder gave it " + permissions(fault.modeNow) +
             " where it had " + permissions(fault.modeWas) + ".");
    if (notKept & LinksNotKept)
        line("The file had other names (hard links); they still hold the old contents.");
    return lines;
}

} // namespace zovek
