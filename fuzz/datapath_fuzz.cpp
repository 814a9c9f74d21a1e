// The remembered-folders file as start-up reads it, then a folder put at the top as a folder
// change does, and the list written back and read again as the next start-up would.
#include "platform/core/FolderHistory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace zovek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    FolderHistory history = FolderHistory::fromDataPath(bytes);
    if (history.PathCount < 0 || history.PathCount > FolderHistory::kReadLimit)
        std::abort();
    // The last remembered folder, typed again, moves to the top.
    const std::string again = history.DataPathList[size_t(history.PathCount)];
    history.insertAtTop(again.empty() ? std::string("/slopes/") : again);
    const std::string written = history.toDataPath();
    const FolderHistory back = FolderHistory::fromDataPath(written);
    if (back.PathCount < 0 || back.PathCount > FolderHistory::kReadLimit)
        std::abort();
    return 0;
}
