#pragma once

#include "engine/core/Surfaces.h"

#include <functional>
#include <string>
#include <vector>

namespace zovek::engine {

// One random variable of the reliability analysis: the factor of safety with it one standard
// deviation above and below its mean, the others at their means.
struct Variable
{
    int soil = 0;       // 0 for the seepage
    std::string name;   // C, PHID, G (C1 C2 and PHIDo as the soil's envelope has them), SEEPAGE
    double mean = 0, cv = 0;
    double fPlus = 0, fMinus = 0;
    double variance() const { return 0.25 * (fPlus - fMinus) * (fPlus - fMinus); }
};

// The mean-value first-order second-moment method on a critical surface: each variable varied by
// one standard deviation each way; the variance of the factor of safety from the variables, the
// correlation of each soil's cohesion and friction, and the other sources (F times CVFS, squared).
struct ReliabilityResult
{
    double fs = 0;
    std::vector<Variable> variables;
    double soils = 0, seepage = 0, other = 0; // the variance's parts
    double total() const { return soils + seepage + other; }
    double normal = 0, lognormal = 0; // reliability in percent
    // Why the reliability could not be computed (a variation that leaves a value no soil can have, or
    // a factor the surface cannot take); empty when it was. The variables before it stay.
    std::string failure;
};

// The factor of the critical surface or mass in the model changed by one variable (kNoFactor where it
// gets none).
using FactorIn = std::function<double(const Model &changed)>;
// The reliability of a critical surface or mass of factor fs, whose factor in a changed model
// `factorIn` gives. A variation that fails gives the result its failure and ends it; the run goes on
// with the critical surface it found.
ReliabilityResult reliability(const Model &m, double fs, const FactorIn &factorIn);

// The reliability in percent of a factor fs with variance v: by the normal distribution
// (beta = (F - 1) / sigma) and by the lognormal one (beta = ln F / (sigma / F)).
double normalReliability(double fs, double variance);
double lognormalReliability(double fs, double variance);

} // namespace zovek::engine
