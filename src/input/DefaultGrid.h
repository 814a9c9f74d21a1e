#pragma once

#include "input/Problem.h"

namespace zovek {

// How a run of the default grid ended, which decides what the window shows afterwards.
enum class DefaultGridOutcome {
    Grid,         // points and increments proposed: the labels become "default", "default", "done"
    Special,      // points proposed but no increment: the message, then the same labels
    VerticalFace, // a vertical first face: points only, no message, labels untouched
    NoGroundLine, // NBL names no ground line yet: nothing changed, the refusal message
};

inline constexpr const char *kDefaultGridSpecial =
    "Sorry the slope you try to analyze is quite special.  Because the default subroutine doesn't work, you have to "
    "enter the data manually.  To determine the three grid points and search increments, Please read Manual 17.";
inline constexpr const char *kNoGroundLine =
    "There is no ground line yet.  Enter the number of boundary lines (NBL) in GENERAL INFORMATION and the points "
    "of the boundary lines first.";

// Proposes the three grid points, the division counts and the search increments from the shape
// of the ground line (and of the bottom of a water body), overwriting what was there.
DefaultGridOutcome defaultGrid(Problem &p);

// The moment centre proposed for noncircular surfaces: XCS near the toe, YCS above the crest by
// about the height of the slope. False, with nothing changed, when there is no ground line yet.
bool defaultMomentCentre(Problem &p);

} // namespace zovek
