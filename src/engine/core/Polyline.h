#pragma once

#include <vector>

namespace zovek::engine {

struct Point
{
    double x = 0, y = 0;
};
using Polyline = std::vector<Point>;

// y of a polyline at x, by its segments (a vertical step takes the later point); the ends carried
// on level beyond the first and last points.
double polylineY(const Polyline &line, double x);

// The stretch of a polyline from x = a to x = b: every point of it in that range, both corners of a
// vertical step included, and where the stretch begins or ends inside a segment, the point there.
Polyline polylineBetween(const Polyline &line, double a, double b);

} // namespace zovek::engine
