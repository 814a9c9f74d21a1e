#include "engine/core/Polyline.h"

#include <cstddef>

namespace zovek::engine {

double polylineY(const Polyline &line, double x)
{
    if (line.empty())
        return 0;
    if (x <= line.front().x)
        return line.front().y;
    for (std::size_t j = 1; j < line.size(); ++j) {
        const Point &a = line[j - 1], &b = line[j];
        if (x <= b.x) {
            if (b.x <= a.x)
                return b.y;
            return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
        }
    }
    return line.back().y;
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
