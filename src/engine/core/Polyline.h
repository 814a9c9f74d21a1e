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

} // namespace zovek::engine
