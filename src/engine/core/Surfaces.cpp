#include "engine/core/Surfaces.h"

#include "engine/core/Choices.h"

#include <cmath>

namespace zovek::engine {

MethodResult runMethod(int method, const std::vector<Slice> &slices, const Loading &load)
{
    MethodResult normal = normalMethod(slices, load);
    if (method == 1)
        return normal;
    return bishopMethod(slices, load, normal.fs);
}

SurfaceResult evaluateSurface(const Section &s, const Trace &t, Point centre, const CaseSetup &cs, bool keepSlices)
{
    const Model &m = s.model();
    SurfaceResult best;
    best.fs = choices::kNoFactor;
    const Cuts cuts = findCuts(s, t);
    if (cuts.improper || cuts.cuts.empty())
        return best;
    const double scale = t.pieces.front().arc ? t.pieces.front().r : (t.right() - t.left());

    Loading load;
    load.k = cs.seic;
    load.centre = centre;
    load.dir = s.direction();
    load.gamw = m.gamw;
    load.curvedPressure = m.unit == 1 ? choices::kCurvedPressureSI : choices::kCurvedPressureEnglish;

    bool anyDeep = false, anyMass = false, have = false;
    thread_local SliceSet set;
    for (const Cut &cut : cuts.cuts) {
        if (cut.b - cut.a < choices::kCloseCrossings * scale)
            continue; // crossings very close together: no mass to speak of
        anyMass = true;
        makeSlices(s, t, cut, set);
        if (m.dmin > 0 && set.tallest < m.dmin)
            continue;
        anyDeep = true;
        load.left = set.left;
        load.right = set.right;
        const double weights = [&] {
            double sum = 0;
            for (const Slice &sl : set.slices)
                sum += std::fabs(sl.W * (sl.x - centre.x));
            return sum;
        }();
        MethodResult r = runMethod(cs.method, set.slices, load);
        double fs = r.fs;
        // No factor for a mass that would not turn (level ground), has nothing to resist with (water),
        // or for which the method gives no number.
        if (!(r.driving > choices::kSmallOverturning * weights) || r.resisting == 0 || !std::isfinite(fs))
            fs = choices::kNoFactor;
        else if (fs < 0)
            fail(7);
        if (!have || fs < best.fs) {
            have = true;
            best.fs = fs;
            best.cut = cut;
            best.loading = load;
            if (keepSlices) {
                best.slices = set;
                best.detail = std::move(r);
            }
        }
    }
    if (anyMass && !anyDeep)
        best.computed = false;
    return best;
}

} // namespace zovek::engine
