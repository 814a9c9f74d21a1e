#pragma once

#include "input/DataGroups.h"
#include "input/Problem.h"
#include "input/ProgramState.h"
#include "input/SectionStatus.h"

#include <string>
#include <string_view>
#include <vector>

namespace zovek {

// The windows the input program opens from its menus.
enum class InputWindow { General, Spread1, Spread2, Spread3, Water, Pressure, Gridsrch, Single, ThreeD };

// A status label of the window a menu opens, set by the count that governs it.
struct CountedLabel {
    GroupLabel label;
    SectionStatus status;
    bool operator==(const CountedLabel &) const = default;
};

// Where a data-group menu leads: the message that refuses it, or the window to open (the
// hand-over values already stored) and the labels of that window to set once it is open.
struct GroupMenuStep {
    std::string refusal; // empty: the window opens
    InputWindow window = InputWindow::General;
    std::vector<CountedLabel> labels;
};

// A data-group menu of the input screen, or a click on its status label: marks the data
// touched, makes the menu's checks in order and hands its values over. A count beyond what the
// grids hold, or a text where a count is needed, stops with a RunFault; what was handed over
// before that stays.
GroupMenuStep groupMenu(InputGroup g, Problem &p, ProgramState &s);

// The refusals the input screen's menus give, as the screen shows them.
inline constexpr const char *kNoDataLoaded = "No data file has been loaded.";
inline constexpr const char *kNoNbl = "The number of boundary lines (NBL) in GENERAL INFORMATION was not specified.";

// The refusal for a count that holds no number or 0 (NBL, NPWT, NSDW, NSDP, NLRU, NSL, NLDL), as
// the menus that need it give it; nullptr for any other value.
const char *notSpecified(std::string_view count);

} // namespace zovek
