#include "engine/core/Methods.h"

#include "engine/core/Choices.h"

#include <algorithm>
#include <cmath>

namespace zovek::engine {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

// Arms about the centre in the frame of sliding: of the shear along the base and of the normal on it.
struct Arms
{
    double dx, dy, shear, normal;
};

Arms arms(const Slice &s, const Loading &load)
{
    const double dx = load.dir * (s.x - load.centre.x), dy = s.yBase - load.centre.y;
    return {dx, dy, dx * s.sinA - dy * s.cosA, dx * s.cosA + dy * s.sinA};
}

// The moment of the water on an end face: the left face's water pushes toward +x, the right one's
// toward -x; a force in the direction of sliding turns the mass that way.
double faceMoment(const EndWater &w, const Loading &load)
{
    if (w.depth <= 0)
        return 0;
    const double force = 0.5 * load.gamw * w.depth * w.depth;
    const double height = w.yFoot + w.depth / 3;
    // In the frame of sliding the mass moves toward -x: a push toward -x below the centre drives.
    const double push = (w.side < 0 ? 1.0 : -1.0) * load.dir * force;
    return -push * (load.centre.y - height);
}

} // namespace

double curvedTanPhi(const Slice &s, double sigma, double pressure)
{
    const double ratio = std::max(sigma / pressure, choices::kLeastStressRatio);
    const double phi = std::clamp(s.phiO - s.dPhi * std::log10(ratio), 0.0, choices::kMostFrictionAngle);
    return std::tan(phi * kDegree);
}

double weightMoment(const std::vector<Slice> &slices, const Loading &load)
{
    double m = 0;
    for (const Slice &s : slices)
        m += s.W * load.dir * (s.x - load.centre.x);
    return m;
}

double externalDrivingMoment(const std::vector<Slice> &slices, const Loading &load)
{
    double m = faceMoment(load.left, load) + faceMoment(load.right, load);
    if (load.k != 0)
        for (const Slice &s : slices)
            m += load.k * s.W * (load.centre.y - s.yW);
    return m;
}

MethodResult normalMethod(const std::vector<Slice> &slices, const Loading &load)
{
    MethodResult r;
    r.normal.resize(slices.size());
    double resisting = 0, driving = weightMoment(slices, load) + externalDrivingMoment(slices, load);
    for (size_t i = 0; i < slices.size(); ++i) {
        const Slice &s = slices[i];
        const Arms a = arms(s, load);
        const double l = s.length();
        const double n = (s.W - s.u * s.b) * s.cosA - load.k * s.W * s.sinA;
        const double tanPhi = s.curved ? curvedTanPhi(s, n / l, load.curvedPressure) : s.tanPhi;
        resisting += (s.c * l + n * tanPhi) * a.shear;
        driving -= (n + s.u * l) * a.normal;
        r.normal[i] = n;
    }
    r.resisting = resisting;
    r.driving = driving;
    r.fs = resisting / driving;
    return r;
}

MethodResult bishopMethod(const std::vector<Slice> &slices, const Loading &load, double start)
{
    MethodResult r;
    const size_t n = slices.size();
    r.normal.assign(n, 0);
    thread_local std::vector<double> tanPhi;
    tanPhi.resize(n);
    for (size_t i = 0; i < n; ++i)
        tanPhi[i] = slices[i].tanPhi;
    const double fixedDriving = weightMoment(slices, load) + externalDrivingMoment(slices, load);
    double f = start > 0 && std::isfinite(start) ? start : 1.0;
    for (int it = 1; it <= choices::kMaxIterations; ++it) {
        double resisting = 0, driving = fixedDriving;
        for (size_t i = 0; i < n; ++i) {
            const Slice &s = slices[i];
            const Arms a = arms(s, load);
            const double l = s.length();
            const double m = s.cosA + s.sinA * tanPhi[i] / f;
            const double np = (s.W - s.u * s.b - s.c * l * s.sinA / f) / m;
            resisting += (s.c * l + np * tanPhi[i]) * a.shear;
            driving -= (np + s.u * l) * a.normal;
            r.normal[i] = np;
        }
        const double next = resisting / driving;
        r.resisting = resisting;
        r.driving = driving;
        r.iterations = it;
        // A curved envelope takes its angle from the normal stress just found.
        bool anglesMoved = false;
        for (size_t i = 0; i < n; ++i) {
            const Slice &s = slices[i];
            if (!s.curved)
                continue;
            const double t = curvedTanPhi(s, r.normal[i] / s.length(), load.curvedPressure);
            anglesMoved = anglesMoved || std::fabs(t - tanPhi[i]) > choices::kIterationTolerance * (1 + t);
            tanPhi[i] = t;
        }
        if (!std::isfinite(next)) {
            r.fs = next;
            r.converged = false;
            return r;
        }
        const bool settled = std::fabs(next - f) <= choices::kIterationTolerance * std::fabs(next);
        f = next;
        if (settled && !anglesMoved) {
            r.fs = f;
            return r;
        }
    }
    r.fs = f;
    r.converged = false;
    return r;
}

} // namespace zovek::engine
