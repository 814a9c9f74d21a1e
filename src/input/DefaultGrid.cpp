#include "input/DefaultGrid.h"

#include "platform/Rounding.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace zovek {

namespace {

using V = InputValue;

// Empty counts as 0 and so does a text that spells no number: the rule checks none of its input.
double num(const V &v)
{
    return v.number().value_or(0.0);
}

// The ground line and its point count, when NBL names a line the model holds and that line's
// count fits its points; otherwise the rule has nothing to work on.
struct Ground {
    int line = 0;
    int n = 0;
};

std::optional<Ground> groundLine(const Problem &p)
{
    const auto nbl = p.NBL.number();
    if (!nbl)
        return std::nullopt;
    const double line = roundHalfEven(*nbl);
    if (!(line >= 1 && line <= p.NPBL.capacity))
        return std::nullopt;
    const double n = roundHalfEven(num(p.NPBL(int(line))));
    if (!(n >= -32768 && n <= p.XBL.capacity2))
        return std::nullopt;
    return Ground{int(line), n < 0 ? 0 : int(n)};
}

// A point count used for a scan, within the points a line can hold.
int pointsOf(const V &v, int cap)
{
    const double n = roundHalfEven(num(v));
    return n < 0 ? 0 : n > cap ? cap : int(n);
}

struct Line {
    const Problem &p;
    int i;
    double x(int j) const { return num(p.XBL(i, j)); }
    double y(int j) const { return num(p.YBL(i, j)); }
};

// A segment's width and slope, each rounded to a 32-bit float; vertical when the width is 0.
struct Segment {
    float dx;
    float slope;
    bool vertical() const { return dx == 0.0f; }
};

Segment segment(const Line &l, int a)
{
    const float dx = float(l.x(a + 1) - l.x(a));
    if (dx == 0.0f)
        return {dx, 0.0f};
    return {dx, float((l.y(a + 1) - l.y(a)) / dx)};
}

double floorTo(double v, double s)
{
    return std::floor(v / s) * s;
}

// The smallest multiple of s not below p.
double ceilTo(float p, float s)
{
    double m = std::floor(double(p) / s) * s;
    if (m != double(p))
        m += s;
    return m;
}

void formIncrements(Problem &p)
{
    double inc = (num(p.X(3)) - num(p.X(2))) / 8;
    if (p.UNIT == 0 && inc > 24)
        inc = 24;
    if (p.UNIT == 1 && inc > 8)
        inc = 8;
    if (inc > 4)
        inc = std::floor(inc / 4) * 4;
    else
        inc = std::floor(inc * 10 / 4) / 10 * 4;
    p.XINC(1) = V::float64(inc);
    p.YINC(1) = p.XINC(1);
    p.ND12 = V::int16(5);
    p.ND23 = V::int16(4);
}

void verticalFace(Problem &p, const Line &g, int n, bool rightCase, float s)
{
    // The face is the first segment in the left case, the last in the right case.
    const int top = rightCase ? n - 1 : 2;
    const double h = rightCase ? g.y(n - 1) - g.y(n) : g.y(2) - g.y(1);
    const double xTop = g.x(top), yTop = g.y(top);
    if (rightCase) {
        p.X(2) = V::float64(floorTo(xTop, s));
        p.X(3) = V::float64(floorTo(xTop + h, s));
    } else {
        p.X(3) = V::float64(floorTo(xTop, s));
        p.X(2) = V::float64(floorTo(xTop - h, s));
    }
    p.Y(2) = V::float64(floorTo(yTop, s));
    p.Y(1) = V::float64(std::floor(s * (yTop + 1.25 * h)) / s);
    p.X(1) = p.X(2);
    p.Y(3) = p.Y(2);
}

} // namespace

DefaultGridOutcome defaultGrid(Problem &p)
{
    const auto ground = groundLine(p);
    if (!ground)
        return DefaultGridOutcome::NoGroundLine;
    const int n = ground->n;
    const Line g{p, ground->line};

    for (int k = 1; k <= 3; ++k) {
        p.X(k) = V::int16(0);
        p.Y(k) = V::int16(0);
    }
    p.XINC(1) = V::int16(0);
    p.YINC(1) = V::int16(0);
    float s = p.UNIT == 0 ? 20.0f : 8.0f;

    const bool rightCase = g.y(n) < g.y(1);
    float t = 0, c = 0;
    double yc = 0;

    bool toeFound = false;
    if (p.NSPG.equals(1)) {
        const int soils = ground->line - 1;
        for (int i = 1; i <= soils && !toeFound; ++i) {
            const auto gi = p.G(i).number();
            const auto gw = p.GAMW.number();
            if (!gi || !gw || *gi != *gw)
                continue;
            const Line w{p, i};
            const int m = pointsOf(p.NPBL(i), p.XBL.capacity2);
            if (!rightCase) {
                for (int j = 1; j <= m - 1 && !toeFound; ++j) {
                    const Segment sg = segment(w, j);
                    if (!sg.vertical() && sg.slope >= 0.2f) {
                        t = float(w.x(j));
                        toeFound = true;
                    }
                }
            } else {
                for (int j = m; j >= 2 && !toeFound; --j) {
                    const Segment sg = segment(w, j - 1);
                    if (!sg.vertical() && sg.slope <= -0.2f) {
                        t = float(w.x(j));
                        toeFound = true;
                    }
                }
            }
        }
    }

    if (!toeFound) {
        if (!rightCase) {
            for (int j = 1; j <= n - 1; ++j) {
                const Segment sg = segment(g, j);
                if (sg.vertical()) {
                    if (j == 1) {
                        verticalFace(p, g, n, false, s);
                        return DefaultGridOutcome::VerticalFace;
                    }
                    continue;
                }
                if (j == 1 && sg.slope > 3.0f) {
                    verticalFace(p, g, n, false, s);
                    return DefaultGridOutcome::VerticalFace;
                }
                if (sg.slope >= 0.2f) {
                    t = float(g.x(j));
                    break;
                }
            }
        } else {
            for (int j = n; j >= 2; --j) {
                const Segment sg = segment(g, j - 1);
                if (sg.vertical()) {
                    if (j == n) {
                        verticalFace(p, g, n, true, s);
                        return DefaultGridOutcome::VerticalFace;
                    }
                    continue;
                }
                if (j == n && sg.slope < -3.0f) {
                    verticalFace(p, g, n, true, s);
                    return DefaultGridOutcome::VerticalFace;
                }
                if (sg.slope <= -0.2f) {
                    t = float(g.x(j));
                    break;
                }
            }
        }
    }

    if (!rightCase) {
        for (int j = n; j >= 2; --j) {
            const Segment sg = segment(g, j - 1);
            if (!sg.vertical() && sg.slope >= 0.2f) {
                c = float(g.x(j));
                yc = g.y(j);
                break;
            }
        }
    } else {
        for (int j = 1; j <= n - 1; ++j) {
            const Segment sg = segment(g, j);
            if (!sg.vertical() && sg.slope <= -0.2f) {
                c = float(g.x(j));
                yc = g.y(j);
                break;
            }
        }
    }

    const float d = rightCase ? t - c : c - t;
    if (std::fabs(d) < s)
        s = p.UNIT == 0 ? 4.0f : 2.0f;

    if (!rightCase) {
        double x2 = floorTo(double(t) - 0.1 * d + 0.01, s);
        if (x2 == double(t))
            x2 -= s;
        p.X(2) = V::float64(x2);
        p.X(3) = V::float64(floorTo(double(c) - 0.4 * d + 0.01, s));
    } else {
        p.X(2) = V::float32(float(ceilTo(float(c + 0.4 * d + 0.01), s)));
        double x3 = ceilTo(float(t + 0.1 * d + 0.01), s);
        if (x3 == double(t))
            x3 += s;
        p.X(3) = V::float32(float(x3));
    }
    p.X(1) = p.X(2);

    auto heights = [&](double y2) {
        p.Y(2) = V::float64(y2);
        p.Y(3) = p.Y(2);
        p.Y(1) = V::float64(y2 + 1.25 * (num(p.X(3)) - num(p.X(2))));
    };
    heights(floorTo(yc, s));
    formIncrements(p);

    if (num(p.YINC(1)) == 0) {
        // A steep face the first pass could not grid: lay the grid one face height from it.
        s = p.UNIT == 0 ? 8.0f : 4.0f;
        for (int j = 1; j <= n - 1; ++j) {
            const float ax = float(std::fabs(g.x(j + 1) - g.x(j)));
            const float ay = float(std::fabs(g.y(j + 1) - g.y(j)));
            if (!(ay > s / 2 && ax < float(0.3 * ay)))
                continue;
            if (g.y(j + 1) > g.y(1)) {
                const double m = g.x(j + 1) - 0.5 * ax;
                p.Y(2) = V::float64(floorTo(g.y(j + 1), s));
                p.X(2) = V::float64(floorTo(m - ay, s));
                p.X(3) = V::float64(floorTo(m, s));
            } else if (g.y(j) > g.y(n)) {
                const double m = g.x(j) + 0.5 * ax;
                p.Y(2) = V::float64(floorTo(g.y(j), s));
                p.X(3) = V::float64(floorTo(m + ay, s));
                p.X(2) = V::float64(floorTo(m, s));
            }
            heights(num(p.Y(2)));
            p.X(1) = p.X(2);
            formIncrements(p);
            break;
        }
    }

    return num(p.YINC(1)) == 0 ? DefaultGridOutcome::Special : DefaultGridOutcome::Grid;
}

bool defaultMomentCentre(Problem &p)
{
    const auto ground = groundLine(p);
    if (!ground)
        return false;
    const int n = ground->n;
    const Line g{p, ground->line};

    auto slope = [&](int a) { return (g.y(a + 1) - g.y(a)) / (g.x(a + 1) - g.x(a)); };
    auto vertical = [&](int a) { return g.x(a + 1) == g.x(a); };
    // Whole-number defaults in a kind wide enough for survey coordinates; they print as before.
    auto whole = [](double v) {
        return v >= INT32_MIN && v <= INT32_MAX ? V::int32(std::int32_t(v)) : V::float64(v);
    };

    float yt = 0;
    if (g.y(n) > g.y(1)) {
        for (int j = 1; j <= n - 1; ++j) {
            if (vertical(j) || slope(j) > 0.2) {
                p.XCS = V::float64(std::floor(g.x(j) / 10) * 10);
                yt = float(g.y(j));
                break;
            }
        }
    } else {
        for (int j = n; j >= 2; --j) {
            if (vertical(j - 1) || slope(j - 1) < -0.2) {
                p.XCS = whole(roundHalfEven(g.x(j) / 10) * 10);
                yt = float(g.y(j));
                break;
            }
        }
    }
    double ymax = g.y(1);
    for (int j = 2; j <= n; ++j)
        if (g.y(j) > ymax)
            ymax = g.y(j);
    p.YCS = whole(roundHalfEven((2 * ymax - yt) / 10) * 10);
    return true;
}

} // namespace zovek
