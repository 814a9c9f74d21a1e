#include "platform/core/Allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zovek {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Blocks below 32 MiB come from the heap, and up to 64 MiB freed at its top stays there.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace zovek
