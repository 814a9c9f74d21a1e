#pragma once

#include "input/Problem.h"

namespace zovek {

// A soil lives in parallel arrays of the problem under its number: its type TSSE and the
// parameters of every type (C, PHID, G, PHIDo, DPHID, C1, C2, ELEV1, ELEV2). These three are the
// one place that lists them, so a moved, cleared or copied soil never leaves a field behind.

// Soil `to` takes every field of soil `from`, also those its type does not use.
void moveSoil(Problem &p, int from, int to);

// Every parameter of soil `s` becomes 0; its type stays.
void clearSoilParameters(Problem &p, int s);

// Every soil of `from`, every field, into `to`.
void copySoils(const Problem &from, Problem &to);

} // namespace zovek
