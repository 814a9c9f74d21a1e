#pragma once

#include <cmath>

namespace zovek {

// Whole-number conversion as the program has always done it: halves go to the even neighbour.
// nearbyint follows the current rounding mode, which is to-nearest-even unless changed.
inline double roundHalfEven(double v)
{
    return std::nearbyint(v);
}

} // namespace zovek
