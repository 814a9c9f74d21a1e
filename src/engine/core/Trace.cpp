#include "engine/core/Trace.h"

#include <algorithm>
#include <cmath>

namespace zovek::engine {

Trace Trace::circle(double xc, double yc, double r)
{
    Trace t;
    TracePiece p;
    p.x0 = xc - r;
    p.x1 = xc + r;
    p.arc = true;
    p.xc = xc;
    p.yc = yc;
    p.r = r;
    t.pieces.push_back(p);
    return t;
}

Trace Trace::polyline(const Polyline &points)
{
    Trace t;
    for (size_t j = 1; j < points.size(); ++j) {
        const Point &a = points[j - 1], &b = points[j];
        if (!(b.x > a.x))
            continue;
        TracePiece p;
        p.x0 = a.x;
        p.x1 = b.x;
        p.b = (b.y - a.y) / (b.x - a.x);
        p.a = a.y - p.b * a.x;
        t.pieces.push_back(p);
    }
    return t;
}

const TracePiece &Trace::pieceAt(double x) const
{
    for (const TracePiece &p : pieces)
        if (x <= p.x1)
            return p;
    return pieces.back();
}

double Trace::y(double x) const
{
    const TracePiece &p = pieceAt(x);
    x = std::clamp(x, p.x0, p.x1);
    if (!p.arc)
        return p.a + p.b * x;
    const double dx = x - p.xc;
    return p.yc - std::sqrt(std::max(p.r * p.r - dx * dx, 0.0));
}

double Trace::slope(double x) const
{
    const TracePiece &p = pieceAt(x);
    if (!p.arc)
        return p.b;
    const double dx = std::clamp(x, p.x0, p.x1) - p.xc;
    const double dy = std::sqrt(std::max(p.r * p.r - dx * dx, 0.0));
    return dy > 0 ? dx / dy : (dx > 0 ? 1e300 : -1e300);
}

void Trace::crossings(const Point &p, const Point &q, std::vector<double> &xs) const
{
    for (const TracePiece &tp : pieces) {
        if (p.x == q.x) {
            // A vertical segment: the trace's y at that x between the ends.
            if (p.x < tp.x0 || p.x > tp.x1)
                continue;
            const double yt = y(p.x);
            if (yt >= std::min(p.y, q.y) && yt <= std::max(p.y, q.y))
                xs.push_back(p.x);
            continue;
        }
        const double lo = std::max({tp.x0, std::min(p.x, q.x)}), hi = std::min({tp.x1, std::max(p.x, q.x)});
        if (lo > hi)
            continue;
        const double b = (q.y - p.y) / (q.x - p.x), a = p.y - b * p.x;
        if (!tp.arc) {
            if (b == tp.b)
                continue;
            const double x = (tp.a - a) / (b - tp.b);
            if (x >= lo && x <= hi)
                xs.push_back(x);
            continue;
        }
        // (x - xc)^2 + (a + b x - yc)^2 = r^2 on the lower half (y <= yc).
        const double d = a - tp.yc;
        const double qa = 1 + b * b, qb = 2 * (b * d - tp.xc), qc = tp.xc * tp.xc + d * d - tp.r * tp.r;
        const double disc = qb * qb - 4 * qa * qc;
        if (disc < 0)
            continue;
        const double s = std::sqrt(disc);
        // The stable pair of roots.
        const double t = -0.5 * (qb + (qb >= 0 ? s : -s));
        double roots[2] = {t / qa, t != 0 ? qc / t : -qb / (2 * qa)};
        for (double x : roots)
            if (x >= lo && x <= hi && a + b * x <= tp.yc)
                xs.push_back(x);
    }
}

} // namespace zovek::engine
