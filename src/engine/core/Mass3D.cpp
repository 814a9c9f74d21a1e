#include "engine/core/Mass3D.h"

#include "engine/core/Surfaces.h"

#include <algorithm>
#include <cmath>

namespace zovek::engine {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

} // namespace

double MassShape::forceLength(int force) const
{
    for (const auto &[n, h] : lineLoads)
        if (n == force)
            return h;
    return hlll;
}

MassShape massShape(const Model &m)
{
    MassShape out;
    static_cast<ThreeD &>(out) = m.threeD;
    out.threed = m.threed;
    const Polyline &ground = m.ground();
    if (m.threeD.pntw >= 1 && size_t(m.threeD.pntw) <= ground.size())
        out.top = ground[size_t(m.threeD.pntw - 1)];
    return out;
}

MassEnds::MassEnds(const Section &s, const MassShape &shape, const Trace &central, Point centre)
    : m_section(&s), m_shape(&shape), m_central(&central), m_centre(centre)
{
    for (const TracePiece &p : central.pieces)
        if (p.arc)
            m_radius = p.r;
    m_slepc = shape.slep * std::cos(shape.anep * kDegree);
    m_tanAnep = std::tan(shape.anep * kDegree);
}

double MassEnds::radiusAt(double y) const
{
    const MassShape &sh = *m_shape;
    if (sh.threed != 1 || y <= sh.hcl)
        return m_radius;
    if (sh.hel <= 0)
        return 0;
    const double e = (y - sh.hcl) / sh.hel;
    return e >= 1 ? 0 : m_radius * std::sqrt(1 - e * e);
}

Trace MassEnds::sectionAt(double y) const
{
    if (m_shape->threed != 1 || y <= m_shape->hcl)
        return *m_central;
    return circleTrace(*m_section, m_centre, radiusAt(y));
}

double MassEnds::halfTop(double x) const
{
    return m_shape->htw + m_tanAnep * m_section->direction() * (m_shape->top.x - x);
}

BasePoint MassEnds::base(const Trace &section, double x, double y) const
{
    BasePoint b;
    b.z = section.y(x);
    b.dzdx = section.slope(x);
    const MassShape &sh = *m_shape;
    if (sh.threed == 1) {
        // On an arc the base rises along y as the section circle shrinks: z = yc - sqrt(r^2 - dx^2)
        // with d(r^2)/dy = -2 R^2 (y - hcl) / hel^2.
        const TracePiece &p = section.pieceAt(x);
        if (p.arc && y > sh.hcl && sh.hel > 0) {
            const double dx = x - p.xc;
            const double s = std::sqrt(std::max(p.r * p.r - dx * dx, 0.0));
            if (s > 0)
                b.dzdy = m_radius * m_radius * (y - sh.hcl) / (sh.hel * sh.hel * s);
        }
        return b;
    }
    // The end plane at y: z = YTW - SLEPC (HTOP(x) - y).
    const double plane = m_shape->top.y - m_slepc * (halfTop(x) - y);
    if (plane > b.z) {
        b.z = plane;
        b.dzdx = m_slepc * m_tanAnep * m_section->direction();
        b.dzdy = m_slepc;
        b.endPlane = true;
    }
    return b;
}

double MassEnds::groundY(double x) const
{
    const double surface = m_section->surfaceY(x);
    if (m_shape->threed != 1)
        return surface;
    const double left = m_section->waterOnFace(x, -1), right = m_section->waterOnFace(x, +1);
    return surface + std::min(left, right);
}

double MassEnds::halfLength(double x) const
{
    const MassShape &sh = *m_shape;
    const double g = groundY(x);
    if (sh.threed == 1) {
        if (sh.hel <= 0 || m_radius <= 0)
            return sh.hcl;
        const double d = std::hypot(x - m_centre.x, g - m_centre.y) / m_radius;
        return sh.hcl + sh.hel * std::sqrt(std::max(1 - d * d, 0.0));
    }
    return halfTop(x) - (sh.top.y - g) / m_slepc;
}

double MassEnds::bottomHalfWidth(double x) const
{
    return halfTop(x) - (m_shape->top.y - m_central->y(x)) / m_slepc;
}

} // namespace zovek::engine
