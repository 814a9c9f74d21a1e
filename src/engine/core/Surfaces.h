#pragma once

#include "engine/core/Methods.h"

#include <optional>

namespace zovek::engine {

// The conditions of one case: its seismic coefficient and the method.
struct CaseSetup
{
    double seic = 0;
    int method = 2;
};

// One failure surface worked out: its factor of safety (kNoFactor when it cannot be critical),
// the mass (cut) that gave it, its slices and the method's detail.
struct SurfaceResult
{
    double fs = 1000;
    bool computed = true; // false: its tallest slice is shallower than DMIN, so it was not run
    Cut cut;
    SliceSet slices;
    MethodResult detail;
    Loading loading;
};

// A circle, or a polyline with its moment centre: the lowest factor over its cuts. A circle that
// does not cross the slope surface properly, with a very small overturning moment or no
// resisting moment gets kNoFactor; a negative factor is an error (7).
SurfaceResult evaluateSurface(const Section &s, const Trace &t, Point centre, const CaseSetup &cs,
                              bool keepSlices = false);

// The factor of one mass by one method.
MethodResult runMethod(int method, const std::vector<Slice> &slices, const Loading &load);

} // namespace zovek::engine
