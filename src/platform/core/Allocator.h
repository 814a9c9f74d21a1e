#pragma once

namespace zovek {

// Has the C library's allocator keep what the program frees, up to fixed bounds, rather than
// move its bounds with the program's history and hand large blocks back to the system only to
// ask for them again: a printout of thousands of pages then runs several times faster. Called
// once, before anything is allocated in earnest.
void keepFreedMemory();

} // namespace zovek
