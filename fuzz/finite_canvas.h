// What every drawing fuzz target asks of the Canvas a run left: no item at a coordinate that is
// not finite. A breach aborts, so the fuzzer keeps the input.
#pragma once

#include "draw/Canvas.h"

#include <cmath>
#include <cstdlib>

inline void requireFinite(const zovek::Canvas &canvas)
{
    for (const zovek::CanvasItem &it : canvas.items())
        if (!std::isfinite(it.x1) || !std::isfinite(it.y1) || !std::isfinite(it.x2) || !std::isfinite(it.y2))
            std::abort();
}
