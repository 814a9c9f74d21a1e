#include "TextFile.h"

#include "FileFault.h"
#include "RunError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
        return err == 0 ? NoError : FileAccessError;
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

FileFault faultFromErrno(int err, const std::string &file)
{
    if (err == 0)
        return {};
    return {runErrorFromErrno(err), file, std::strerror(err)};
}

} // namespace zovek
