#pragma once

#include "input/Problem.h"
#include "input/SectionStatus.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zovek {

// What General's boxes hold when OK is clicked: the title as typed, whether NBL was left empty,
// and the number each other box reads as.
struct GeneralEntry {
    std::string title;
    bool nblEmpty = false;
    double NBL = 0, NCASE = 0, NPRT = 0, NSLI = 0, NSUB = 0, NAC = 0, UNIT = 0, DMIN = 0, NRCZ = 0, NSPG = 0,
           NSRCH = 0, MTHD = 0, NFO = 0, SSN = 0, NNS = 0, THREED = 0, PROB = 0;
};

// A count General refuses beyond the capacity of the arrays it sizes.
struct CountLimit {
    const char *name;
    double GeneralEntry::*value;
    int most;
};
const std::vector<CountLimit> &generalCountLimits();

// General's OK: the title is kept at once; an empty NBL, a UNIT other than 0, 1 or 2 (rounded),
// counts beyond their arrays and a THREED or PROB outside its choices stop before anything else
// is stored; a comma in the title, or blanks or a double quote at its start, stop after the
// values are stored. Returns the message that stops OK, or nothing.
std::optional<std::string> applyGeneral(const GeneralEntry &entry, Problem &p);

// The groups whose status a completed General decides, and whether each is needed now.
std::vector<std::pair<InputGroup, bool>> generalDependents(const Problem &p);

} // namespace zovek
