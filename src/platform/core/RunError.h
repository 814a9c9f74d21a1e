#pragma once

namespace zovek {

// The run-time error numbers the rest of the system reports and ErrorText turns into words.
enum RunError : int {
    NoError = 0,
    InvalidCall = 5,  // a value with no meaning where one is needed
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    FileNotFound = 53,
    FileAlreadyOpen = 55,
    DiskFull = 61,
    InputPastEndOfFile = 62,
    DiskNotReady = 71,
    PathNotFound = 76,
    PermissionDenied = 70,
    FileAccessError = 75,
};

// Maps an errno value from a failed file operation onto the numbers above.
int runErrorFromErrno(int err);

} // namespace zovek
