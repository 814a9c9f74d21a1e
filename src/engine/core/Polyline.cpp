#include "engine/core/Polyline.h"

#include <cstddef>

namespace zovek::engine {

double polylineY(const Polyline &line, double x, int side)
{
    if (side == 0)
        return 0.5 * (polylineY(line, x, -1) + polylineY(line, x, +1));
    if (line.empty())
        return 0;
    // The segment that holds x with room on the given side: from the left, the first that ends at
    // or beyond x and begins before it; from the right, the first that ends beyond x. Neither is
    // vertical.
    for (std::size_t j = 1; j < line.size(); ++j) {
        const Point &a = line[j - 1], &b = line[j];
        if (side < 0 ? a.x < x && x <= b.x : a.x <= x && x < b.x)
            return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
    }
    return x <= line.front().x ? line.front().y : line.back().y;
}

Polyline polylineBetween(const Polyline &line, double a, double b)
{
    Polyline out;
    for (std::size_t j = 0; j < line.size(); ++j) {
        const Point &p = line[j];
        if (j > 0) {
            const Point &q = line[j - 1];
            for (double x : {a, b})
                if (q.x < x && x < p.x)
                    out.push_back({x, q.y + (x - q.x) * (p.y - q.y) / (p.x - q.x)});
        }
        if (p.x >= a && p.x <= b)
            out.push_back(p);
    }
    return out;
}

} // namespace zovek::engine
