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

    explicit operator bool() const { return number != 0; }
};

// The fault for a failed system call's errno on file; no fault for 0.
FileFault faultFromErrno(int err, const std::string &file);

} // namespace zovek
