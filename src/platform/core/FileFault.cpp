/*
 * Builds a FileFault from an errno, keeping the errno itself as hostError, and formats the reason
 * line shown under an error text.
 */
#include "platform/core/FileFault.h"

#include "platform/core/RunError.h"

#include <cstring>

namespace zovek {

FileFault faultFromErrno(int err, const std::string &file)
{
    if (err == 0)
        return {};
    return {runErrorFromErrno(err), file, std::strerror(err), false, err};
}

std::string faultLine(const FileFault &fault)
{
    return fault.reason.empty() ? std::string() : "\n" + fault.file + ": " + fault.reason;
}

} // namespace zovek
