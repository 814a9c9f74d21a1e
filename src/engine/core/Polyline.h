#pragma once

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

// The stretch of a polyline from x = a to x = b: every point of it in that range, both corners of a
// vertical step included, and where the stretch begins or ends inside a segment, the point there.
Polyline polylineBetween(const Polyline &line, double a, double b);

} // namespace zovek::engine
