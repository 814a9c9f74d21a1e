#pragma once

#include "engine/core/CentreCache.h"

#include <vector>

namespace zovek::engine {

// One search: every centre it ran, in order (centres met again are not run again), and where it
// ended.
struct SearchResult
{
    Point start;
    std::vector<CentreResult> path;
    CentreResult best;
    bool improper = false; // stopped after choices::kImproperCentres centres in a row gave no factor
    bool stopped = false;  // an error ended it: path holds the centres run up to it, best the lowest
};

// A search from `start`: along x, then along y, it moves one increment at a time in the first
// direction that lowers the factor for as long as it does; the two axes take turns until neither
// moves, first by whole increments, then by quarter ones (choices::kSearchSteps). An axis whose
// increment is 0 stays. It stops, improper, when choices::kImproperCentres centres in a row give
// no factor, and with error 12 when a centre lies choices::kSearchReach increments from the start.
// The search is written into sr as it goes, so that an error leaves what it ran.
void runSearch(Point start, double xinc, double yinc, CentreCache &centres, RunLog &log, SearchResult &sr);

} // namespace zovek::engine
