#pragma once

#include "engine/core/Model.h"

#include <vector>

namespace zovek::engine {

// A failure surface as a chain of pieces over x: arcs of a circle (the lower half) and straight
// segments. A circle is one arc; a composite surface is arcs joined by stretches along a line;
// a noncircular surface is segments.
struct TracePiece
{
    double x0 = 0, x1 = 0;
    bool arc = false;
    double xc = 0, yc = 0, r = 0; // an arc
    double a = 0, b = 0;          // a segment: y = a + b x
};

class Trace
{
public:
    static Trace circle(double xc, double yc, double r);
    static Trace polyline(const Polyline &points);
    std::vector<TracePiece> pieces;

    double left() const { return pieces.empty() ? 0 : pieces.front().x0; }
    double right() const { return pieces.empty() ? 0 : pieces.back().x1; }
    // y at x, and dy/dx there; x is clamped into the trace.
    double y(double x) const;
    double slope(double x) const;
    const TracePiece &pieceAt(double x) const;
    // Where the trace crosses the segment from p to q (a vertical one included), appended to xs.
    void crossings(const Point &p, const Point &q, std::vector<double> &xs) const;
};

} // namespace zovek::engine
