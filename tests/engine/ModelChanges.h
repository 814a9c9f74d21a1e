#pragma once

// The same slope problem drawn another way: turned to face the other way, moved, or given in other
// units. Each change maps every value of the model that carries a length, a place or a unit, so the
// changed problem is the same problem and must give the same factors.

#include "engine/core/Model.h"

#include <algorithm>
#include <cmath>

namespace zovek::engine::testing {

// x' = (mirror ? -x : x) * scale + dx, y' = y * scale + dy. A mirrored model lists every polyline's
// points in reverse, so that x still rises along them. Of the three-dimensional values only the
// ground point PNTW is placed.
struct Placement
{
    bool mirror = false;
    double dx = 0, dy = 0;
    double scale = 1;

    double x(double v) const { return (mirror ? -v : v) * scale + dx; }
    double y(double v) const { return v * scale + dy; }
    Point at(Point p) const { return {x(p.x), y(p.y)}; }
    double length(double v) const { return v * scale; }
    // An angle counterclockwise from +x, in degrees.
    double angle(double deg) const { return mirror ? 180 - deg : deg; }
};

inline Model placed(Model m, const Placement &p)
{
    const auto line = [&](Polyline &l) {
        for (Point &q : l)
            q = p.at(q);
        if (p.mirror)
            std::reverse(l.begin(), l.end());
    };
    // A stretch of a line between two of its points, numbered along the line.
    const auto stretch = [&](BottomLine &b) {
        if (!p.mirror)
            return;
        const int n = int(m.lines[size_t(b.line - 1)].size());
        b = {b.line, n + 1 - b.last, n + 1 - b.first};
    };
    for (Polyline &l : m.lines)
        line(l);
    m.dmin = p.length(m.dmin);
    for (Zone &z : m.zones) {
        z.rdec = p.length(z.rdec);
        for (BottomLine &b : z.lines)
            stretch(b);
    }
    for (Soil &s : m.soils)
        if (s.tsse == 3)
            s.elev1 = p.y(s.elev1), s.elev2 = p.y(s.elev2);
    line(m.mainTable);
    for (SoilTable &t : m.soilTables)
        line(t.points);
    // ELEV 0 stands for the whole overburden, not for a level.
    for (Excess &e : m.excess)
        if (e.elev != 0)
            e.elev = p.y(e.elev);
    for (BottomLine &b : m.excessLines)
        stretch(b);
    // The grid: the lower right point of a mirrored grid is the mirror of the lower left one.
    const auto &g = m.grid;
    const Point d12{g[0].x - g[1].x, g[0].y - g[1].y};
    if (p.mirror)
        m.grid = {p.at({g[2].x + d12.x, g[2].y + d12.y}), p.at(g[2]), p.at(g[1])};
    else
        m.grid = {p.at(g[0]), p.at(g[1]), p.at(g[2])};
    m.xinc = p.length(m.xinc);
    m.yinc = p.length(m.yinc);
    for (TrialCentre &t : m.trials)
        t = {p.at(t.centre), p.length(t.xinc), p.length(t.yinc)};
    // No moment centre (0, 0) stays none.
    if (m.single.x != 0 || m.single.y != 0)
        m.single = p.at(m.single);
    m.radius = p.length(m.radius);
    for (Force &f : m.forces) {
        const Point at = p.at({f.xfo, f.yfo});
        f.xfo = at.x;
        f.yfo = at.y;
        f.afo = p.angle(f.afo);
    }
    for (Polyline &s : m.surfaces)
        line(s);
    // The ground point that fixes the end planes' top width keeps its place on the reversed ground line.
    if (p.mirror && m.threeD.pntw > 0)
        m.threeD.pntw = int(m.ground().size()) + 1 - m.threeD.pntw;
    return m;
}

// The model of an English-unit problem in SI units. `si` is the same data file read with UNIT 1, so
// that the engine's own choices for SI are the ones tested; `english` is it read as shipped.
// Lengths in metres; unit weights, stresses and forces by one factor for force per area, so that the
// SI problem is the English one exactly. The engine's SI values are rounded (water 9.81 kN/m^3 for
// 62.4 pcf, the curved envelopes' stress of reference 152 kPa for 3174 psf), and no one factor
// makes both exact: 62.4 pcf of water is 9.81 kN/m^3 by the factor 0.1572 that makes 3174 psf
// 152.09 kPa. A problem with water takes the water's factor, and its curved envelopes' PHIDo moves by
// DPHID log10(152.09 / 152) to make up for the stress of reference (exact wherever the normal
// stress lies above the least stress ratio, where the angle stops growing); one without water takes
// the factor of the stresses of reference. (By the rounded factors 0.157087 and 0.047880 of pcf and
// psf, 62.4 pcf is 9.802 kN/m^3: against the engine's 9.81 water weighs 0.08 % more than the soil,
// and the shipped problems' critical factors come out up to 5.7e-4 apart where there is water
// (EX1), 2e-5 with a curved envelope (EX8A: 3174 psf is 151.97 kPa) and 2.5e-6 otherwise, the
// two factors being 2.2e-6 apart in force per area.)
inline Model inSI(const Model &english, Model si)
{
    bool water = english.nspg != 0;
    for (const Soil &s : english.soils)
        water = water || english.isWater(s);
    constexpr double kFoot = 0.3048;
    const double kStress = water ? kFoot * 9.81 / 62.4 : 152.0 / 3174, kWeight = kStress / kFoot;
    // PHID = PHIDo - DPHID log10(sigma / p): the same angle at the same stress in SI units.
    const double reference = std::log10(3174 * kStress / 152);
    si = placed(si, {false, 0, 0, kFoot});
    for (size_t i = 0; i < si.soils.size(); ++i) {
        Soil &s = si.soils[i];
        s.g = english.isWater(english.soils[i]) ? 9.81 : s.g * kWeight;
        s.c *= kStress;
        s.c1 *= kStress;
        s.c2 *= kStress;
        if (s.tsse == 2)
            s.phido += s.dphid * reference;
    }
    for (Force &f : si.forces) {
        f.mfo *= kStress * kFoot; // a force per unit width
        // The bond: a shear force per unit width (ANC 2), a force per unit width and length of
        // embedment (3), and per unit depth of overburden as well (4).
        f.sai *= f.anc == 2 ? kStress * kFoot : f.anc == 3 ? kStress : f.anc == 4 ? kWeight : 1;
    }
    return si;
}

} // namespace zovek::engine::testing
