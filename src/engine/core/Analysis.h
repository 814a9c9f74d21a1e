#pragma once

#include "engine/core/Centres.h"
#include "engine/core/Reliability.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zovek::engine {

// What a run tells while it works: how far it is, and each message as it comes. cancelled() is
// asked between centres; a run that is cancelled ends without results.
class Progress
{
public:
    virtual ~Progress() = default;
    // done of total centres of a phase ("GRID", "SEARCH"); total 0 when not known beforehand.
    virtual void centres(const std::string &phase, int done, int total) { (void)phase, (void)done, (void)total; }
    // Case `number` (from 1) of the run begins.
    virtual void caseStarted(int number, double seic) { (void)number, (void)seic; }
    virtual void message(const Message &m) { (void)m; }
    virtual bool cancelled() const { return false; }
};

// The grid of trial centres after any expansion: columns x (rising), rows y (rising), and the
// lowest factor at each node, fs[row][column].
struct GridResult
{
    bool rectangular = true;
    int expansions = 0;
    std::vector<double> xs, ys;
    std::vector<std::vector<double>> fs;
    std::vector<CentreResult> nodes; // in the order they were run
    Point minimum;
    double minimumFs = choices::kNoFactor;
};

// One search: every centre it ran, in order (centres met again are not run again), and where it
// ended.
struct SearchResult
{
    Point start;
    std::vector<CentreResult> path;
    CentreResult best;
    bool improper = false; // stopped after five centres in a row gave no factor
};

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
