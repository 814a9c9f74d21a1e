// libFuzzer target for the data-file reader: any bytes must end in a model or the read-error
// message, and whatever was read must write back without overrunning an array.
#include "input/DataFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const auto pristine = std::make_unique<zovek::Problem>();
    static const auto problem = std::make_unique<zovek::Problem>();
    *problem = *pristine;
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const zovek::ReadResult r = zovek::readDataFile(bytes, *problem);
    if (r.ok() != r.message.empty())
        std::abort();
    std::string out;
    zovek::writeDataFile(*problem, out);
    return 0;
}
