#include "ErrorText.h"

#include "platform/core/RunError.h"

namespace zovek {

std::string errorText(int number)
{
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
    return errorText(number) != errorText(NoError);
}

std::string saveAdvice(const FileFault &fault)
{
    switch (fault.number) {
    case FileNotFound:
    case PathNotFound:
        return "Its folder does not exist.  Please choose another folder with 'Save As'.";
    case PermissionDenied:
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

std::string saveLeftLines(const FileFault &fault)
{
    std::string lines;
    if (fault.newFileKept)
        lines += "\nThe new file is whole under its name, but its folder could not be brought to the disk, so a power "
                 "failure may still undo the save.";
    if (fault.leftOver.empty())
        return lines;
    if (!fault.leftOverIsOld)
        return lines + "\nA copy of the new file could not be removed: " + fault.leftOver + ".";
    return lines + (fault ? "\nThe old file is kept as " : "\nThe old file could not be removed and is kept as ") +
           fault.leftOver + ".";
}

} // namespace zovek
