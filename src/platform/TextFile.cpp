/*
 * Reads a user's file whole, up to a size limit, and turns errno values into run-time error
 * numbers and FileFault records. readUserFile checks the name, opens without blocking, checks the
 * opened file again and reads to its end. Any refusal or failure returns a fault and leaves bytes
 * empty.
 */
#include "TextFile.h"

#include "FileFault.h"
#include "RunError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zovek {

int runErrorFromErrno(int err)
{
    // Several errno values share one number. 0 gives NoError, and any value not listed gives
    // FileAccessError.
    switch (err) {
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
        return PathNotFound;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    case ENOMEM:
        return OutOfMemory;
    case EACCES:
    case EPERM:
    case EROFS:
        return PermissionDenied;
    case EIO:
    case ENXIO:
    case ENODEV:
        return DiskNotReady;
    default:
        return err == 0 ? NoError : FileAccessError;
    }
}

namespace {

FileFault notOrdinaryFile(const struct stat &st, const std::string &path)
{
    return {FileAccessError, path, S_ISDIR(st.st_mode) ? kIsFolder : kNotOrdinaryFile};
}

} // namespace

FileFault readUserFile(const std::string &path, std::string &bytes, std::size_t limit)
{
    bytes.clear();
    // A folder, FIFO or device is refused by its name, before anything opens it.
    struct stat st{};
    // A failed stat is not refused here: open then reports why, such as a missing file.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return notOrdinaryFile(st, path);
    // Without O_NONBLOCK, opening a FIFO put in the file's place meanwhile would wait for a
    // writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return faultFromErrno(errno, path);
    FileFault fault;
    // Checked again on the opened descriptor, since another file may have taken the name after
    // stat.
    if (::fstat(fd, &st) != 0)
        fault = faultFromErrno(errno, path);
    else if (!S_ISREG(st.st_mode))
        fault = notOrdinaryFile(st, path);
    else if (std::size_t(st.st_size) > limit)
        fault = faultFromErrno(EFBIG, path);
    if (!fault) {
        bytes.resize(std::size_t(st.st_size));
        std::size_t have = 0;
        // A file still growing is read up to one byte past the limit, which then refuses it.
        for (;;) {
            if (have == bytes.size()) {
                if (bytes.size() > limit)
                    break;
                // Growth doubles with a 4096-byte floor and is capped at limit + 1. A file stating
                // size 0 with limit 10000 grows to 4096, then 8192, then 10001; filling those
                // 10001 bytes ends the loop and gives EFBIG.
                bytes.resize(std::min(limit + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
            }
            const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                fault = faultFromErrno(errno, path);
                break;
            }
            if (n == 0)
                break;
            have += std::size_t(n);
        }
        bytes.resize(have);
        if (!fault && have > limit)
            fault = faultFromErrno(EFBIG, path);
    }
    ::close(fd);
    // No partial content reaches the caller on any fault.
    if (fault)
        bytes.clear();
    return fault;
}

int readWholeFile(const std::string &path, std::string &bytes)
{
    // Drops the file name and reason, keeping only the number.
    return readUserFile(path, bytes).number;
}

FileFault faultFromErrno(int err, const std::string &file)
{
    if (err == 0)
        return {};
    return {runErrorFromErrno(err), file, std::strerror(err)};
}

std::string faultLine(const FileFault &fault)
{
    return fault.reason.empty() ? std::string() : "\n" + fault.file + ": " + fault.reason;
}

} // namespace zovek
