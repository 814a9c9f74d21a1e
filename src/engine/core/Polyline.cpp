#include "engine/core/Polyline.h"

#include <cstddef>

namespace zovek::engine {

double polylineY(const Polyline &line, double x, int side)
{
    PolylineWalk fresh;
    return polylineY(line, x, side, fresh);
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
