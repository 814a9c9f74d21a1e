#include "input/DefaultGrid.h"

#include "platform/core/Rounding.h"

#include <algorithm>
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

// Which way the slope faces: in the left case the ground rises to the right, so its toe is at
// the first point of a line; in the right case it falls to the right and the toe is at the last.
struct Side {
    bool right;
    int toward() const { return right ? -1 : 1; }  // a step from the toe toward the crest
    int toeEnd(int m) const { return right ? m : 1; }
    int crestEnd(int m) const { return right ? 1 : m; }
};

// Walks a line of m points from point `from` by `step` while a next point exists, handing each
// point with the segment to that next point: whether it is vertical, and its slope as seen from
// the toe (rising toward the crest is positive on either side). The walk ends when visit says so.
template <class Visit>
void walk(const Line &l, int m, Side side, int from, int step, Visit visit)
{
    for (int j = from; j + step >= 1 && j + step <= m; j += step) {
        const Segment sg = segment(l, std::min(j, j + step));
        if (visit(j, sg.vertical(), side.right ? -sg.slope : sg.slope))
            return;
    }
}

// The first point, walking from `from` by `step`, whose segment rises toward the crest by 0.2 or more.
std::optional<int> firstRising(const Line &l, int m, Side side, int from, int step)
{
    std::optional<int> found;
    walk(l, m, side, from, step, [&](int j, bool vertical, float rise) {
        if (!vertical && rise >= 0.2f)
            found = j;
        return found.has_value();
    });
    return found;
}

// With seepage from a water body, the toe is where the bottom of the water first rises: the
// first such line among those below the ground line whose unit weight is the water's.
std::optional<float> waterToe(const Problem &p, int groundLine, Side side)
{
    if (!p.NSPG.equals(1))
        return std::nullopt;
    for (int i = 1; i <= groundLine - 1; ++i) {
        const auto gi = p.G(i).number();
        const auto gw = p.GAMW.number();
        if (!gi || !gw || *gi != *gw)
            continue;
        const Line w{p, i};
        const int m = pointsOf(p.NPBL(i), p.XBL.capacity2);
        if (const auto j = firstRising(w, m, side, side.toeEnd(m), side.toward()))
            return float(w.x(*j));
    }
    return std::nullopt;
}

// The toe on the ground line, walking from its toe end; none when the first segment is a
// vertical face (vertical, or steeper than 3), which the grid is laid against instead.
struct GroundToe {
    bool face = false;
    float t = 0;  // 0 when no segment rises enough
};

GroundToe groundToe(const Line &g, int n, Side side)
{
    GroundToe toe;
    const int first = side.toeEnd(n);
    walk(g, n, side, first, side.toward(), [&](int j, bool vertical, float rise) {
        if (vertical || (j == first && rise > 3.0f)) {
            toe.face = j == first;
            return toe.face;
        }
        if (rise >= 0.2f) {
            toe.t = float(g.x(j));
            return true;
        }
        return false;
    });
    return toe;
}

// The first two columns of grid points, a tenth of the slope's width out from the toe and four
// tenths in from the crest, on the multiples of s on the outer side of each.
void placeColumns(Problem &p, Side side, float t, float c, float d, float s)
{
    if (!side.right) {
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
}

// Point 1 above point 2 by 1.25 grid widths, point 3 level with point 2.
void placeHeights(Problem &p, double y2)
{
    p.Y(2) = V::float64(y2);
    p.Y(3) = p.Y(2);
    p.Y(1) = V::float64(y2 + 1.25 * (num(p.X(3)) - num(p.X(2))));
}

// A steep face the first pass could not grid: lay the grid one face height from the first
// segment that is high and nearly vertical.
void steepFaceGrid(Problem &p, const Line &g, int n)
{
    const float s = p.UNIT == 0 ? 8.0f : 4.0f;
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
        placeHeights(p, num(p.Y(2)));
        p.X(1) = p.X(2);
        formIncrements(p);
        return;
    }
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
    const Side side{g.y(n) < g.y(1)};

    float t = 0;
    if (const auto water = waterToe(p, ground->line, side)) {
        t = *water;
    } else {
        const GroundToe toe = groundToe(g, n, side);
        if (toe.face) {
            verticalFace(p, g, n, side.right, s);
            return DefaultGridOutcome::VerticalFace;
        }
        t = toe.t;
    }

    // The crest: the first rising segment walking back from the far end.
    float c = 0;
    double yc = 0;
    if (const auto j = firstRising(g, n, side, side.crestEnd(n), -side.toward())) {
        c = float(g.x(*j));
        yc = g.y(*j);
    }

    const float d = side.right ? t - c : c - t;
    if (std::fabs(d) < s)
        s = p.UNIT == 0 ? 4.0f : 2.0f;
    placeColumns(p, side, t, c, d, s);
    placeHeights(p, floorTo(yc, s));
    formIncrements(p);
    if (num(p.YINC(1)) == 0)
        steepFaceGrid(p, g, n);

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
