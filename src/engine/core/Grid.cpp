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
            const CentreResult &r = g.nodes.emplace_back(centres.at(c));
            if (r.fs < g.minimumFs || g.nodes.size() == 1) {
                g.minimumFs = r.fs;
                g.minimum = r.centre;
            }
            log.centres("GRID", ++done, total);
        }
}

// One pass over a rectangular grid of columns xs and rows ys: every node's factor and where the
// lowest lies. The grid takes the pass only once it is whole, so that an error part of the way
// leaves the last whole pass; the centres run stay in g.nodes.
void runRectangle(GridResult &g, std::vector<double> xs, std::vector<double> ys, size_t &minRow, size_t &minCol,
                  CentreCache &centres, RunLog &log)
{
    const int total = int(xs.size() * ys.size());
    int done = 0;
    std::vector<std::vector<double>> fs(ys.size(), std::vector<double>(xs.size(), 0));
    double lowest = choices::kNoFactor + 1;
    for (size_t j = ys.size(); j-- > 0;)
        for (size_t i = 0; i < xs.size(); ++i) {
            bool fresh = false;
            const CentreResult &r = centres.at({xs[i], ys[j]}, &fresh);
            if (fresh)
                g.nodes.push_back(r);
            fs[j][i] = r.fs;
            if (r.fs < lowest) {
                lowest = r.fs;
                minRow = j;
                minCol = i;
            }
            log.centres("GRID", ++done, total);
        }
    g.xs = std::move(xs);
    g.ys = std::move(ys);
    g.fs = std::move(fs);
    g.minimumFs = lowest;
    g.minimum = {g.xs[minCol], g.ys[minRow]};
}

} // namespace

std::optional<Message> givenGridRefusal(const GridLayout &layout)
{
    const long long centres = (layout.nd12 + 1LL) * (layout.nd23 + 1LL);
    if (layout.nd12 < 0 || layout.nd23 < 0 || centres <= choices::kMostCentres)
        return std::nullopt;
    Message m = errorMessage(ErrorCode::TooManyCentres);
    m.text = "THE GRID OF ND12 = " + messageNumber(layout.nd12) + " BY ND23 = " + messageNumber(layout.nd23) +
             " DIVISIONS HAS " + messageNumber(centres) + " CENTERS, WHICH EXCEEDS THE ALLOWABLE LIMIT OF " +
             messageNumber(choices::kMostCentres) + ". PLEASE USE FEWER DIVISIONS (ND12 AND ND23, LINE 64).";
    return m;
}

void runGrid(const GridLayout &layout, CentreCache &centres, RunLog &log, GridResult &g)
{
    g = GridResult{};
    const Point p1 = layout.points[0], p2 = layout.points[1], p3 = layout.points[2];
    const int nd12 = layout.nd12, nd23 = layout.nd23;
    if (nd12 > 0 && p1.x == p2.x && p1.y == p2.y)
        fail(ErrorCode::GridPointsTooClose);
    if (nd23 > 0 && p3.x == p2.x && p3.y == p2.y)
        fail(ErrorCode::GridPointsTooClose);
    if ((nd12 > 0 && p1.y <= p2.y) || (nd23 > 0 && p3.x <= p2.x))
        fail(ErrorCode::GridPointsMisnumbered);
    if (const auto refusal = givenGridRefusal(layout))
        throw EngineError(*refusal);
    g.rectangular = p1.x == p2.x && p2.y == p3.y;
    if (!g.rectangular) {
        runParallelogram(layout, g, centres, log);
        return;
    }
    const double dx = nd23 > 0 ? (p3.x - p2.x) / nd23 : 0, dy = nd12 > 0 ? (p1.y - p2.y) / nd12 : 0;
    std::vector<double> xs, ys;
    for (int i = 0; i <= nd23; ++i)
        xs.push_back(p2.x + i * dx);
    for (int j = 0; j <= nd12; ++j)
        ys.push_back(p2.y + j * dy);
    for (bool first = true;; first = false) {
        size_t minRow = 0, minCol = 0;
        runRectangle(g, xs, ys, minRow, minCol, centres, log);
        if (!first)
            ++g.expansions;
        if (g.minimumFs >= choices::kNoFactor)
            return;
        // The grid grows by a row or a column on each side where its minimum lies on the edge.
        const bool atLeft = minCol == 0, atRight = minCol + 1 == xs.size();
        const bool atBottom = minRow == 0, atTop = minRow + 1 == ys.size();
        bool grew = false;
        if (dx > 0 && atLeft)
            xs.insert(xs.begin(), xs.front() - dx), grew = true;
        if (dx > 0 && atRight)
            xs.push_back(xs.back() + dx), grew = true;
        if (dy > 0 && atBottom)
            ys.insert(ys.begin(), ys.front() - dy), grew = true;
        if (dy > 0 && atTop)
            ys.push_back(ys.back() + dy), grew = true;
        if (!grew)
            return;
        if (ys.size() * xs.size() > size_t(choices::kMostCentres)) {
            g.grownTo = int(ys.size() * xs.size());
            fail(ErrorCode::TooManyCentres);
        }
    }
}

} // namespace zovek::engine
