#include "plots/PlanMass.h"

#include "platform/core/RunError.h"
#include "platform/core/RunFault.h"
#include "plots/NumberFormat.h"
#include "plots/PlotHelpers.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace zovek {

namespace {

constexpr double kMarker = PlanMass::kMarker;

double quot(double a, double b)
{
    if (b == 0)
        throw RunFault{DivisionByZero};
    return checkedResult(a / b);
}

double root(double v)
{
    if (!(v >= 0))
        throw RunFault{InvalidCall};
    return std::sqrt(v);
}

double sq(double v) { return v * v; }

size_t at(long long i) { return static_cast<size_t>(i); }

std::string shown(double v) { return plainNumberText(v, 7); }

// The ground under x, a boundary or the centre of slice j; a slice narrower than nothing is the
// likeliest cause of one beyond the ground line, and is told first.
double groundOrFail(const PlanData &d, const PlanMass &m, double x, int j, const char *what)
{
    if (const auto y = planGround(d, m, x))
        return *y;
    for (int k = 1; k <= m.slices; ++k)
        if (d.BSW[at(k)] < 0)
            throw PlanFault{InvalidCall, "BSW(" + std::to_string(k) + ")",
                            "; no slice is narrower than nothing, and the " + std::string(what) + " at x = " +
                                shown(x) + " lies beyond the ground line.",
                            true};
    throw PlanFault{InvalidCall, "XSC(" + std::to_string(j) + ")",
                    "The " + std::string(what) + " at x = " + shown(x) + " lies beyond the ground line, which runs from x = " +
                        shown(d.XG[1]) + " to " + shown(d.XG[at(m.points)]) + ".",
                    false};
}

double htop(const PlanData &d, const PlanMass &m, double x)
{
    return checkedResult(d.HTW + std::tan(m.ANEPR) * d.IDIR * (d.XTW - x));
}

// The half length of the mass on the ground at x, whose ground elevation is y0.
double halfLength(const PlanData &d, const PlanMass &m, double x, double y0)
{
    if (d.SLEP == 0) {
        if (d.R == 0)
            throw PlanFault{DivisionByZero, "R", "; the failure circle has no radius.", true};
        double T = 1 - sq(quot(x - d.XC, d.R)) - sq(quot(y0 - d.YC, d.R));
        if (T < 0)
            T = 0;
        return checkedResult(d.HCL + d.HEL * std::sqrt(T));
    }
    return checkedResult(htop(d, m, x) - quot(d.YTW - y0, m.SLEPC));
}

} // namespace

std::optional<double> planGround(const PlanData &d, const PlanMass &m, double x)
{
    for (int k = 1; k + 1 <= m.points; ++k) {
        const double xa = d.XG[at(k)], xb = d.XG[at(k + 1)];
        if (!(xa - 0.001 < x && x < xb + 0.001))
            continue;
        if (m.GSLOPE[at(k)] == kMarker)
            return d.IDIR == 1 ? d.YG[at(k + 1)] : d.YG[at(k)];
        return m.GINT[at(k)] + x * m.GSLOPE[at(k)];
    }
    return std::nullopt;
}

void planMassOutline(PlanData &d, PlanMass &m)
{
    m = PlanMass{};
    m.slices = checkedCount(d.NSLICE, PlanData::kSlices);
    m.points = checkedCount(d.NPT, PlanData::kPoints);
    if (m.slices < 1)
        throw PlanFault{InvalidCall, "NSLICE", "; a failure mass has one slice or more.", true};
    if (m.points < 2)
        throw PlanFault{InvalidCall, "NPT", "; the ground line needs two points or more.", true};
    for (int k = 1; k < m.points; ++k) {
        const double dx = d.XG[at(k + 1)] - d.XG[at(k)];
        if (dx == 0) {
            m.GSLOPE[at(k)] = kMarker;
            continue;
        }
        m.GSLOPE[at(k)] = quot(d.YG[at(k + 1)] - d.YG[at(k)], dx);
        m.GINT[at(k)] = checkedResult(d.YG[at(k)] - d.XG[at(k)] * m.GSLOPE[at(k)]);
    }

    const int n = m.slices;
    m.XB[1] = checkedResult(d.XSC[1] - d.BSW[1] / 2);
    for (int j = 2; j <= n; ++j)
        m.XB[at(j)] = checkedResult(m.XB[at(j - 1)] + d.BSW[at(j - 1)]);
    m.XB[at(n + 1)] = checkedResult(d.XSC[at(n)] + d.BSW[at(n)] / 2);
    m.XL = m.XB[1];
    m.XR = m.XB[at(n + 1)];

    if (d.SLEP != 0) {
        m.ANEPR = d.ANEP * 3.14159 / 180;
        m.SLEPC = checkedResult(d.SLEP * std::cos(m.ANEPR));
    }
    for (int j = 1; j <= n + 1; ++j) {
        const double x = m.XB[at(j)];
        m.HB[at(j)] = halfLength(d, m, x, groundOrFail(d, m, x, std::min(j, n), "slice boundary"));
        if (d.SLEP != 0)
            m.HBMIN = std::min(m.HBMIN, m.HB[at(j)]);
    }
    if (d.SLEP != 0) {
        m.HBEND = std::min(m.HB[1], m.HB[at(n + 1)]);
        for (int j = 1; j <= n; ++j) {
            m.EB[at(j)] = checkedResult(htop(d, m, d.XSC[at(j)]) - quot(d.YTW - d.YBASE[at(j)], m.SLEPC));
            if (j == 1 || m.EB[at(j)] < d.HCL)
                d.HCL = m.EB[at(j)];
        }
    }
}

namespace {

// Where an ellipsoidal column boundary meets the ground: the failure circle's radius r in the
// vertical section at the boundary, cut with the ground segments.
std::pair<double, double> ellipsoidEnds(const PlanData &d, const PlanMass &m, const PlanRanges &rg, double r)
{
    double left = kMarker, right = kMarker;
    bool leftOnSlope = false, rightOnSlope = false;
    for (int k = 1; k < m.points; ++k) {
        const double xa = d.XG[at(k)], xb = d.XG[at(k + 1)];
        const double ya = d.YG[at(k)], yb = d.YG[at(k + 1)];
        if (m.GSLOPE[at(k)] == kMarker) {
            const double t = r * r - sq(xa - d.XC);
            if (!(t >= 0))
                continue;
            const double yl = d.YC - std::sqrt(t);
            if (ya > yb && yb - 0.001 <= yl && yl <= ya + 0.001)
                right = xa;
            else if (ya - 0.001 <= yl && yl <= yb + 0.001 && left == kMarker)
                left = xa;
            continue;
        }
        const double s = m.GSLOPE[at(k)], c = m.GINT[at(k)];
        const double A = 1 + s * s, B = s * (c - d.YC) - d.XC;
        const double C = d.XC * d.XC + sq(c - d.YC) - r * r;
        const double D = B * B - A * C;
        if (!(D > 0 && std::fabs(D) >= 1 && std::isfinite(D)))
            continue;
        const double x1 = (-B - std::sqrt(D)) / A, x2 = (-B + std::sqrt(D)) / A;
        if (!leftOnSlope && xa - 0.001 <= x1 && x1 <= xb + 0.001) {
            left = x1 < m.XL ? m.XL : x1 < rg.XMIN ? rg.XMIN : x1;
            leftOnSlope = true;
        }
        if (!rightOnSlope && xa - 0.001 <= x2 && x2 <= xb + 0.001) {
            right = x2 > m.XR ? m.XR : x2 > rg.XMAX ? rg.XMAX : x2;
            rightOnSlope = true;
        }
    }
    return {left, right};
}

// The crossings of the outline's segment k (between slice boundaries k and k+1) with the line
// at height y. A flat segment within the tolerance is crossed at its end.
std::optional<double> rising(const PlanMass &m, int k, double y, double tol)
{
    const double h1 = m.HB[at(k)], h2 = m.HB[at(k + 1)];
    const double x1 = m.XB[at(k)], x2 = m.XB[at(k + 1)];
    if (tol == 0 && h1 == h2)
        return std::nullopt;
    if (!(h1 - tol <= y && y <= h2 + tol))
        return std::nullopt;
    if (h1 == h2)
        return x1;
    return checkedResult(x1 + (x2 - x1) * (y - h1) / (h2 - h1));
}

std::optional<double> falling(const PlanMass &m, int k, double y)
{
    const double h1 = m.HB[at(k)], h2 = m.HB[at(k + 1)];
    const double x1 = m.XB[at(k)], x2 = m.XB[at(k + 1)];
    if (!(h2 - 0.001 <= y && y <= h1 + 0.001))
        return std::nullopt;
    if (h1 == h2)
        return x2;
    return checkedResult(x2 - (x2 - x1) * (y - h2) / (h1 - h2));
}

// The ends of one column boundary: where it meets the outline on the left and on the right
// (kMarker when no crossing gave one), and for an end-plane mass the two cuts around a dip.
struct BoundaryEnds
{
    double left, right;
    std::optional<double> cut1, cut2;
};

// With end planes, the boundary at height y runs between the outline's crossings: the first
// rising one from the left, the last falling one after it, and, where y lies within the dip
// between the narrowest and the end half lengths, the falling and rising cuts around the dip.
BoundaryEnds endPlaneEnds(const PlanMass &m, double y)
{
    const int n = m.slices;
    BoundaryEnds e{m.XL, m.XR, std::nullopt, std::nullopt};
    int leftK = 0;
    if (y > m.HB[1]) {
        e.left = kMarker;
        for (int k = 1; k <= n; ++k)
            if (auto x = rising(m, k, y, 0)) {
                e.left = *x;
                leftK = k;
                break;
            }
    }
    if (m.HBMIN <= y && y <= m.HBEND) {
        int cutK = 0;
        for (int k = 1; k <= n && !e.cut1; ++k)
            if ((e.cut1 = falling(m, k, y)))
                cutK = k;
        for (int k = cutK + 1; e.cut1 && k <= n; ++k)
            if (auto x = rising(m, k, y, 0.001))
                e.cut2 = x;
    }
    if (y > m.HB[at(n + 1)]) {
        e.right = kMarker;
        for (int k = leftK + 1; k <= n; ++k)
            if (auto x = falling(m, k, y))
                e.right = *x;
    }
    return e;
}

// Column boundary j: its ends go into the outline tables, and the pieces to draw into the mass.
void placeBoundary(const PlanData &d, PlanMass &m, const PlanRanges &rg, int j)
{
    const int n = m.slices;
    const double y = checkedResult(d.HCL + (j - m.NCYL) * m.WCOL);
    BoundaryEnds e{m.XL, m.XR, std::nullopt, std::nullopt};
    if (j > m.NCYL && d.SLEP == 0) {
        // Beyond the cylinder a boundary cuts the ellipsoidal end, which must reach that far.
        const double beyond = (j - m.NCYL) * m.WCOL;
        if (!(std::fabs(beyond) <= std::fabs(d.HEL)))
            throw PlanFault{d.HEL == 0 ? DivisionByZero : InvalidCall, "HEL",
                            "; the column boundary at y = " + shown(y) +
                                " lies beyond the ellipsoidal end, so HCL, HEL, HLFM and NCOL do not agree.",
                            true};
        const double r = checkedResult(d.R * root(1 - sq(quot(beyond, d.HEL))));
        std::tie(e.left, e.right) = ellipsoidEnds(d, m, rg, r);
    } else if (j > m.NCYL) {
        e = endPlaneEnds(m, y);
    }
    m.XB[at(n + 1 + j)] = e.left;
    m.XB[at(n + 2 * m.columns - j)] = e.right;
    m.HB[at(n + 1 + j)] = m.HB[at(n + 2 * m.columns - j)] = y;

    // An end that no crossing gave is left out, not drawn to the edge of the window.
    const bool split = d.SLEP != 0 && j > m.NCYL && m.HBMIN <= y && y <= m.HBEND;
    if (split) {
        if (e.left != kMarker && e.cut1)
            m.boundaryPieces.push_back({e.left, y, *e.cut1, y});
        if (e.right != kMarker && e.cut2)
            m.boundaryPieces.push_back({*e.cut2, y, e.right, y});
    } else if (e.left != kMarker && e.right != kMarker) {
        m.boundaryPieces.push_back({e.left, y, e.right, y});
    }
}

// The end plane's top line: level from the outline's end on the side away from the slope when
// the plane is not inclined, otherwise rising at its angle until it leaves the window.
PlanMass::Line endPlaneTopLine(const PlanData &d, const PlanMass &m, const PlanRanges &rg)
{
    const double t = std::tan(m.ANEPR);
    const double hl = m.HB[1], hr = m.HB[at(m.slices + 1)];
    if (d.IDIR != 1 && d.ANEP == 0)
        return {m.XR, hr, rg.XMAX, hr};
    if (d.IDIR != 1) {
        const double dd = std::min((rg.XMAX - m.XL) * t, rg.YMAX - hl);
        return {m.XL, hl, checkedResult(m.XL + quot(dd, t)), checkedResult(hl + dd)};
    }
    if (d.ANEP == 0)
        return {m.XR, hr, rg.XMIN, hr};
    const double dd = std::min((m.XR - rg.XMIN) * t, rg.YMAX - hr);
    return {m.XR, hr, checkedResult(m.XR - quot(dd, t)), checkedResult(hr + dd)};
}

// The column centres of slice j: whole bands, then the partial band at the slice's own half
// length. The listed centres of the end slices are used only where this record gave them.
void placeCentres(const PlanData &d, PlanMass &m, int j)
{
    const int n = m.slices;
    const bool ends = d.THREED == 1;
    const double xs = d.XSC[at(j)];
    const double y0 = groundOrFail(d, m, xs, j, "slice centre");
    m.HC[at(j)] = halfLength(d, m, xs, y0);
    const double hc = m.HC[at(j)];
    const double NF = m.NELL == 0 ? m.columns : m.NCYL + std::floor(quot(hc - d.HCL, m.WCOL));
    auto listed = [&](int k) -> std::optional<std::pair<double, double>> {
        if (ends && j == 1 && k <= d.readXC1)
            return std::pair{d.XC1[at(k)], double(d.ZC1)};
        if (ends && j == n && k <= d.readXCN)
            return std::pair{d.XCN[at(k)], double(d.ZCN)};
        return std::nullopt;
    };
    for (int k = 1; k <= m.columns; ++k) {
        if (k == NF + 1) {
            const double W = checkedResult(hc - d.HCL - m.WCOL * (NF - m.NCYL));
            if (k == 1) {
                m.centres.emplace_back(xs, W / 2);
            } else if (auto p = listed(k)) {
                m.centres.push_back(*p);
            } else {
                m.centres.emplace_back(xs, hc - W / 2);
            }
            return;
        }
        if (k <= m.NCYL) {
            m.centres.emplace_back(xs, d.HCL / 2);
            continue;
        }
        const double y = checkedResult(d.HCL + m.WCOL / 2 + m.WCOL * (k - m.NCYL - 1));
        if (auto p = listed(k))
            m.centres.emplace_back(p->first, y);
        else
            m.centres.emplace_back(xs, y);
    }
}

} // namespace

void planMassColumns(PlanData &d, PlanMass &m, const PlanRanges &rg)
{
    m.complete = false;
    m.boundaryPieces.clear();
    m.centres.clear();
    m.topLine.reset();
    const int n = m.slices;
    m.NCYL = d.HCL != 0 ? 1 : 0;
    if (d.SLEP == 0 && d.HCL != 0 && d.HEL == 0)
        d.NCOL = 1;
    const long long ncol = loopCount(d.NCOL);
    if (n + 2 * ncol > PlanMass::kOutline)
        throw PlanFault{SubscriptOutOfRange, "NCOL",
                        "; with " + std::to_string(n) + " slices the outline would need more than the " +
                            std::to_string(PlanMass::kOutline) + " points the plan view holds.",
                        true};
    m.columns = static_cast<int>(ncol);
    m.NELL = m.columns - m.NCYL;
    m.WCOL = 0;
    if (m.NELL != 0)
        m.WCOL = quot(d.HLFM - d.HCL, m.NELL);
    if (m.NELL != 0 && m.WCOL == 0)
        throw PlanFault{DivisionByZero, "HLFM", ", as HCL is, so the column bands beyond HCL have no width.", true};

    for (int j = 1; j <= m.columns - 1; ++j)
        placeBoundary(d, m, rg, j);
    if (d.SLEP != 0)
        m.topLine = endPlaneTopLine(d, m, rg);
    for (int j = 1; j <= n; ++j)
        placeCentres(d, m, j);
    m.complete = true;
}

void drawPlanMass(Canvas &c, const PlotFrame &f, const PlanData &d, const PlanMass &m, const PlanRanges &rg)
{
    if (!m.complete)
        return;
    const int n = m.slices;
    auto X = [&](double x) { return sx(f, x); };
    auto Y = [&](double y) { return sy(f, y); };

    c.setDrawStyle(PenStyle::Dot);
    for (int k = 1; k <= m.points; ++k) {
        const double x = X(d.XG[at(k)]);
        if (f.PX1 <= x && x <= f.PX2 + 1)
            c.line(x, Y(rg.YMIN), x, Y(rg.YMAX), c.foreColour());
    }
    c.setDrawStyle(PenStyle::Solid);

    c.setDrawWidth(1);
    for (const PlanMass::Line &l : m.boundaryPieces)
        c.line(X(l.x1), Y(l.y1), X(l.x2), Y(l.y2), 2);

    for (int j = 1; j <= n + 1; ++j) {
        const bool end = j == 1 || j == n + 1;
        c.setDrawWidth(end ? 2 : 1);
        c.line(X(m.XB[at(j)]), Y(rg.YMIN), X(m.XB[at(j)]), Y(m.HB[at(j)]), end ? c.foreColour() : 2);
    }
    c.setDrawWidth(1);

    const int loads = static_cast<int>(std::min<long long>(loopCount(d.NSL), PlanData::kLoads));
    for (int j = 1; j <= loads; ++j) {
        if (!(d.XLD1[at(j)] <= rg.XMAX && d.XLD2[at(j)] >= rg.XMIN))
            continue;
        const double x1 = std::max(d.XLD1[at(j)], rg.XMIN), x2 = std::min(d.XLD2[at(j)], rg.XMAX);
        const double h = d.HLD[at(j)];
        c.pset(X(x1), Y(rg.YMIN));
        c.lineTo(X(x1), Y(h), 12);
        c.lineTo(X(x2), Y(h), 12);
        c.lineTo(X(x2), Y(rg.YMIN), 12);
        for (auto [px, py] : {std::pair{x1, rg.YMIN}, {x1, h}, {x2, h}, {x2, rg.YMIN}})
            c.circle(X(px), Y(py), 50);
    }

    c.setDrawWidth(2);
    const int ink = c.foreColour();
    c.setCurrent(X(m.XB[1]), Y(m.HB[1]));
    const bool allCylinder = m.columns == 1 && m.NELL == 0;
    if (allCylinder)
        c.lineTo(X(m.XB[1]), Y(d.HCL), ink);
    int p = n + 2;
    const int lastEnd = n + 2 * m.columns - 1;
    bool walking = true;
    for (int j = 2; j <= n + 1; ++j) {
        if (m.columns != 1) {
            while (walking && p <= lastEnd && m.XB[at(p)] < m.XB[at(j)] && m.XB[at(p)] != m.XR) {
                if (m.XB[at(p)] == kMarker) {
                    walking = false;
                    break;
                }
                if (m.XB[at(p)] != m.XL)
                    c.lineTo(X(m.XB[at(p)]), Y(m.HB[at(p)]), ink);
                ++p;
            }
            if (p <= lastEnd && m.XB[at(p)] == kMarker)
                walking = false;
        }
        if (allCylinder)
            c.lineTo(X(m.XR), Y(d.HCL), ink);
        c.lineTo(X(m.XB[at(j)]), Y(m.HB[at(j)]), ink);
    }
    c.setDrawWidth(1);

    if (d.SLEP != 0) {
        c.setCurrent(X(m.XB[1]), Y(m.HB[1]));
        for (int j = 1; j <= n; ++j)
            c.lineTo(X(d.XSC[at(j)]), Y(m.EB[at(j)]), 13);
        c.lineTo(X(m.XB[at(n + 1)]), Y(m.HB[at(n + 1)]), 13);
        if (m.topLine) {
            c.setDrawStyle(PenStyle::Dot);
            c.line(X(m.topLine->x1), Y(m.topLine->y1), X(m.topLine->x2), Y(m.topLine->y2), 12);
            c.setDrawStyle(PenStyle::Solid);
        }
    }

    for (auto [x, y] : m.centres)
        c.circle(X(x), Y(y), 8);
}

} // namespace zovek
