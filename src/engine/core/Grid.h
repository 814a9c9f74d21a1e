#pragma once

#include "engine/core/CentreCache.h"

#include <array>
#include <optional>
#include <vector>

namespace zovek::engine {

// The grid as given: points 1 (upper left), 2 (lower left) and 3 (lower right), and the
// divisions between points 1 and 2 (ND12) and between points 2 and 3 (ND23).
struct GridLayout
{
    std::array<Point, 3> points{};
    int nd12 = 0, nd23 = 0;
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
    // Error 26 as the grid grew: the centres the next pass would have had (0 otherwise).
    int grownTo = 0;
};

// Runs a grid into g, top row first, each row from the left. A parallelogram is run as given. A
// rectangle grows by a row or a column on each side where its lowest centre lies on the edge,
// and runs again, until its lowest centre lies inside, no centre gives a factor, or it cannot
// grow (no divisions that way). Errors: grid points that coincide (4) or are numbered wrongly
// (28), and a grid, given or grown, of more than choices::kMostCentres centres (26). After an
// error g holds what was run: every centre in nodes, and the last whole pass (its rows, columns,
// factors and minimum).
void runGrid(const GridLayout &layout, CentreCache &centres, RunLog &log, GridResult &g);

// A grid given with more centres than choices::kMostCentres: error 26, saying that the number of
// centres is the cause.
std::optional<Message> givenGridRefusal(const GridLayout &layout);

} // namespace zovek::engine
