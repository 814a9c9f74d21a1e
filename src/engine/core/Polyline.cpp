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

} // namespace zovek::engine
