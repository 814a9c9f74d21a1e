#pragma once

#include "engine/core/Slices.h"

#include <vector>

namespace zovek::engine {

// What acts on a failure mass besides its slices: the seismic coefficient (a horizontal force k W
// at each slice's centre of gravity, in the direction of sliding), the moment centre, the
// direction of sliding and the water on its end faces.
struct Loading
{
    double k = 0;
    Point centre;
    int dir = 1;
    double gamw = 62.4;
    double curvedPressure = 3174; // the curved envelope's stress of reference, psf or kPa
    EndWater left, right;
};

struct MethodResult
{
    double fs = 0;
    bool converged = true;
    int iterations = 0;
    double resisting = 0, driving = 0; // moments about the centre at the factor found
    std::vector<double> normal;        // effective normal force on each base
};

// The moment of the loads other than the slices' weights that turns the mass in the direction
// of sliding: the seismic forces and the water on the end faces.
double externalDrivingMoment(const std::vector<Slice> &slices, const Loading &load);
// The weights' moment about the centre, positive in the direction of sliding.
double weightMoment(const std::vector<Slice> &slices, const Loading &load);

// The normal method: no forces between slices; each base carries the submerged weight (the weight
// less the pore pressure on its horizontal projection) normal to it; overall moments about the centre.
MethodResult normalMethod(const std::vector<Slice> &slices, const Loading &load);

// The simplified Bishop method: horizontal forces between slices; the vertical equilibrium of each
// slice and the overall moment, iterated from `start`.
MethodResult bishopMethod(const std::vector<Slice> &slices, const Loading &load, double start);

// tan(PHID) of a curved envelope at effective normal stress sigma.
double curvedTanPhi(const Slice &s, double sigma, double pressure);

} // namespace zovek::engine
