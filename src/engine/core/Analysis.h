#pragma once

#include "engine/core/Grid.h"
#include "engine/core/Reliability.h"
#include "engine/core/RunLog.h"
#include "engine/core/Search.h"

#include <optional>
#include <string>
#include <vector>

namespace zovek::engine {

// The critical surface of a case, worked out again in full for the printout and the result files.
struct Critical
{
    CentreResult centre; // the circles run about the critical centre
    double radius = 0;
    SurfaceResult surface;    // by the case's method, with its slices
    MethodResult normal;      // the normal method on the same mass
};

struct CaseResult
{
    double seic = 0;
    std::optional<GridResult> grid;
    std::vector<SearchResult> searches; // one per trial centre, or the search after the grid
    std::vector<Critical> records;      // what the section file draws: one, or one per trial centre
    Critical critical;                  // the lowest of the case
    bool found = false;
    // Noncircular surfaces: each one's factor, its points as cut at the slope surface, and the
    // number of the critical one.
    std::vector<double> surfaceFs;
    std::vector<Polyline> surfacePoints;
    int criticalSurface = 0;
    // PROB 1 to 3 with a grid, a single circle or noncircular surfaces: on the critical surface.
    std::optional<ReliabilityResult> reliability;
    // An error ended the run in this case: it holds what was computed up to the error (the grid's
    // last whole pass, the centres run, a search's path), and has no critical surface.
    bool stopped = false;
};

struct RunResult
{
    std::vector<Message> messages; // in the order they came; an error is the last
    std::vector<CaseResult> cases;
    bool cancelled = false;
    bool failed = false; // an error ended the run; it is the last message
    bool ok() const { return !cancelled && !failed; }
};

// Runs every case of a checked model.
RunResult analyse(const Model &m, Progress *progress = nullptr);

} // namespace zovek::engine
