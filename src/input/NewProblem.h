#pragma once

#include "input/Problem.h"
#include "input/ProgramState.h"

namespace zovek {

// New: the defaults of a fresh problem named "Untitled"; DataLoaded = 1 and SavedFlag = 1.
// It leaves NSOIL, GAMW, RelDefaultsDue, CVC, CVPHID, CVG, CC, CVFS, NCENTER, DataFile,
// DataFolder, element 0 of every array and points 51 to 200 of XBL and YBL as they were.
// The status words it gives the input screen come from statusAfterNew().
void newProblem(Problem &p, ProgramState &state);

} // namespace zovek
