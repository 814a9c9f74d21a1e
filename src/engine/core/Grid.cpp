#include "engine/core/Grid.h"

#include "engine/core/Choices.h"

namespace zovek::engine {

namespace {

// A parallelogram: run as given, never expanded.
void runParallelogram(const GridLayout &layout, GridResult &g, CentreCache &centres, RunLog &log)
{
    const Point p1 = layout.points[0], p2 = layout.points[1], p3 = layout.points[2];
    const int nd12 = layout.nd12, nd23 = layout.nd23;
    const int total = (nd12 + 1) * (nd23 + 1);
    int done = 0;
    for (int j = nd12; j >= 0; --j)
        for (int i = 0; i <= nd23; ++i) {
            const double a = nd23 > 0 ? double(i) / nd23 : 0, b = nd12 > 0 ? double(j) / nd12 : 0;
            const Point c{p2.x + a * (p3.x - p2.x) + b * (p1.x - p2.x), p2.y + a * (p3.y - p2.y) + b * (p1.y - p2.y)};
            g.nodes.push_back(centres.at(c));
            log.centres("GRID", ++done, total);
        }
    for (const CentreResult &n : g.nodes)
        if (n.fs < g.minimumFs) {
            g.minimumFs = n.fs;
            g.minimum = n.centre;
        }
}

// One pass over a rectangular grid: every node's factor, and where the lowest lies.
void runRectangle(GridResult &g, size_t &minRow, size_t &minCol, CentreCache &centres, RunLog &log)
{
    const int total = int(g.xs.size() * g.ys.size());
    int done = 0;
    g.fs.assign(g.ys.size(), std::vector<double>(g.xs.size(), 0));
    g.minimumFs = choices::kNoFactor + 1;
    for (size_t j = g.ys.size(); j-- > 0;)
        for (size_t i = 0; i < g.xs.size(); ++i) {
            bool fresh = false;
            const CentreResult &r = centres.at({g.xs[i], g.ys[j]}, &fresh);
            if (fresh)
                g.nodes.push_back(r);
            g.fs[j][i] = r.fs;
            if (r.fs < g.minimumFs) {
                g.minimumFs = r.fs;
                minRow = j;
                minCol = i;
            }
            log.centres("GRID", ++done, total);
        }
    g.minimum = {g.xs[minCol], g.ys[minRow]};
}

} // namespace

GridResult runGrid(const GridLayout &layout, CentreCache &centres, RunLog &log)
{
    GridResult g;
    const Point p1 = layout.points[0], p2 = layout.points[1], p3 = layout.points[2];
    const int nd12 = layout.nd12, nd23 = layout.nd23;
    if (nd12 > 0 && p1.x == p2.x && p1.y == p2.y)
        fail(ErrorCode::GridPointsTooClose);
    if (nd23 > 0 && p3.x == p2.x && p3.y == p2.y)
        fail(ErrorCode::GridPointsTooClose);
    if ((nd12 > 0 && p1.y <= p2.y) || (nd23 > 0 && p3.x <= p2.x))
        fail(ErrorCode::GridPointsMisnumbered);
    // A grid larger than an expansion may make has too many centres from the start.
    if ((nd12 + 1LL) * (nd23 + 1LL) > choices::kMostCentres)
        fail(ErrorCode::TooManyCentres);
    g.rectangular = p1.x == p2.x && p2.y == p3.y;
    if (!g.rectangular) {
        runParallelogram(layout, g, centres, log);
        return g;
    }
    const double dx = nd23 > 0 ? (p3.x - p2.x) / nd23 : 0, dy = nd12 > 0 ? (p1.y - p2.y) / nd12 : 0;
    for (int i = 0; i <= nd23; ++i)
        g.xs.push_back(p2.x + i * dx);
    for (int j = 0; j <= nd12; ++j)
        g.ys.push_back(p2.y + j * dy);
    while (true) {
        size_t minRow = 0, minCol = 0;
        runRectangle(g, minRow, minCol, centres, log);
        if (g.minimumFs >= choices::kNoFactor)
            return g;
        // The grid grows by a row or a column on each side where its minimum lies on the edge.
        const bool atLeft = minCol == 0, atRight = minCol + 1 == g.xs.size();
        const bool atBottom = minRow == 0, atTop = minRow + 1 == g.ys.size();
        bool grew = false;
        if (dx > 0 && atLeft)
            g.xs.insert(g.xs.begin(), g.xs.front() - dx), grew = true;
        if (dx > 0 && atRight)
            g.xs.push_back(g.xs.back() + dx), grew = true;
        if (dy > 0 && atBottom)
            g.ys.insert(g.ys.begin(), g.ys.front() - dy), grew = true;
        if (dy > 0 && atTop)
            g.ys.push_back(g.ys.back() + dy), grew = true;
        if (!grew)
            return g;
        ++g.expansions;
        if (g.ys.size() * g.xs.size() > size_t(choices::kMostCentres))
            fail(ErrorCode::TooManyCentres);
    }
}

} // namespace zovek::engine
