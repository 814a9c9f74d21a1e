#pragma once

#include <cstdint>

namespace zovek {

// A topic of the main-menu, manual and editor help, as HelpTopic holds it: none chosen yet at
// start-up, the manual's topics 1 to 47 by their numbers, and the main menu's and the editor's
// own topics. A window asked for a topic it has no text for shows its blank design.
enum class HelpTopicCode : std::int16_t {
    None = 0,
    SamplesGeneral2D = 94,
    SamplesGeneral3D = 95,
    ExamplesGeneral2D = 96,
    ExamplesGeneral3D = 97,
    WhereToFindHelp = 98,
    MainScreenAndTestRuns = 99,
    Editor = 100,
    DataArrangement = 102,
};

// Topic n of the on-screen manual.
constexpr HelpTopicCode manualTopic(int n)
{
    return static_cast<HelpTopicCode>(n);
}

// The number a topic's content folder and its printed section number are made from.
constexpr std::int16_t code(HelpTopicCode t)
{
    return static_cast<std::int16_t>(t);
}

} // namespace zovek
