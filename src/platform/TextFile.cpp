#include "TextFile.h"

#include "RunError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zovek {

int runErrorFromErrno(int err)
{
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
        return err == 0 ? NoError : 75;
    }
}

int readWholeFile(const std::string &path, std::string &bytes)
{
    bytes.clear();
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return runErrorFromErrno(errno);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    const bool failed = std::ferror(f);
    std::fclose(f);
    return failed ? DiskNotReady : NoError;
}

int writeFileAtomically(const std::string &path, const std::string &bytes)
{
    std::string tmp = path + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0)
        return runErrorFromErrno(errno);
    const char *p = bytes.data();
    size_t left = bytes.size();
    int err = 0;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    if (!err && ::fsync(fd) != 0)
        err = errno;
    // mkstemp makes the file private; a saved data file should carry the usual permissions.
    if (!err) {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && std::rename(tmp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        int code = runErrorFromErrno(err);
        return code == NoError ? 75 : code;
    }
    return NoError;
}

} // namespace zovek
