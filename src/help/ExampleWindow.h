#pragma once

#include <span>

namespace zovek {

// One worked example or sample problem window and the main-screen item that opens it. An
// example's item builds its window afresh; a sample problem's only opens it, leaving an open
// one as it is.
struct ExampleWindow
{
    const char *form;
    const char *menuItem;
    bool rebuiltByItem;
};

// The 17 examples in order, then the 4 sample problems.
std::span<const ExampleWindow> exampleWindows();

} // namespace zovek
