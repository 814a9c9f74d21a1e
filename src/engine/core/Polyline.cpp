#include "engine/core/Polyline.h"

#include <cstddef>

namespace zovek::engine {

double polylineY(const Polyline &line, double x, int side)
{
    if (side == 0)
        return 0.5 * (polylineY(line, x, -1) + polylineY(line, x, +1));
    std::size_t from = 1;
    return polylineY(line, x, side, from);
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
