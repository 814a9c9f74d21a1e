#pragma once

namespace zovek {

// A run-time failure inside the section viewer's work, carrying its RunError number. It ends
// the reading or drawing at once and lands in the viewer's one error path.
struct RunFault
{
    int number;
};

} // namespace zovek
