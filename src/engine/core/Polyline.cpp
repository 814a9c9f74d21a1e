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

} // namespace zovek::engine
