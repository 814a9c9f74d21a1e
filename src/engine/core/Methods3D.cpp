#include "engine/core/Methods3D.h"

namespace zovek::engine {

void columnSlices(const ColumnSet &set, std::vector<Slice> &out, ColumnNormal reading)
{
    out.clear();
    for (const Column &c : set.columns) {
        Slice s = c.at;
        const double k = c.cosdz();
        if (reading == ColumnNormal::Projected) {
            // A slice of the plan area: its base length b / cos(ANGXZ) is the true area's projection on
            // the xz plane, S.AREA COSDZ, and so the normal force found is N COSDZ and the normal stress
            // (N COSDZ over that length) that of N on S.AREA.
            s.b = c.planArea();
            s.c /= k;
            s.tanPhi /= k;
            s.frictionScale /= k;
        } else {
            // A base length equal to the true area, and the pore pressure on it scaled so that its
            // vertical part stays that on the plan area.
            s.b = c.area() * s.cosA;
            s.u *= k;
        }
        out.push_back(s);
    }
}

} // namespace zovek::engine
