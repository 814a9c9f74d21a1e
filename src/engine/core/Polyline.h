#pragma once

#include <cstddef>
#include <vector>

namespace zovek::engine {

struct Point
{
    double x = 0, y = 0;
};
using Polyline = std::vector<Point>;

// y of a polyline at x, approached from the left (side -1) or the right (+1), the ends carried on
// level beyond the first and last points; the two differ where the line steps vertically at x,
// and side 0 takes the middle of the step. Which way the points are listed does not matter.
double polylineY(const Polyline &line, double x, int side);

// Where calls of polylineY whose x never go back (a mass's slices from left to right) found their
// segments, on each side: each call looks on from there. A new walk starts at the first segment.
struct PolylineWalk
{
    std::size_t left = 1, right = 1;
};
inline double polylineY(const Polyline &line, double x, int side, PolylineWalk &walk)
{
    if (side == 0)
        return 0.5 * (polylineY(line, x, -1, walk) + polylineY(line, x, +1, walk));
    if (line.empty())
        return 0;
    // The segment that holds x with room on the given side: from the left, the first that ends at
    // or beyond x and begins before it; from the right, the first that ends beyond x. Neither is
    // vertical. One that ends before x (at x, from the right) holds no later x either, whichever
    // way the points go.
    std::size_t &from = side < 0 ? walk.left : walk.right;
    const auto passed = [&](const Point &b) { return side < 0 ? b.x < x : b.x <= x; };
    while (from < line.size() && passed(line[from]))
        ++from;
    for (std::size_t j = from; j < line.size(); ++j) {
        const Point &a = line[j - 1], &b = line[j];
        if (side < 0 ? a.x < x && x <= b.x : a.x <= x && x < b.x)
            return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
    }
    return x <= line.front().x ? line.front().y : line.back().y;
}

// The stretch of a polyline from x = a to x = b: every point of it in that range, both corners of a
// vertical step included, and where the stretch begins or ends inside a segment, the point there.
Polyline polylineBetween(const Polyline &line, double a, double b);

} // namespace zovek::engine
