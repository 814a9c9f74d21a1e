#pragma once

#include "engine/core/Centres.h"
#include "engine/core/RunLog.h"

#include <functional>
#include <map>
#include <utility>

namespace zovek::engine {

// How a run works out one trial centre: the circles about it, as the section's surfaces or as masses.
using CentreEvaluation = std::function<CentreResult(Point centre)>;

// The trial centres of one case, each worked out once however often the grid and the searches
// come back to it. A cancelled run stops before the next centre is worked out. The first centre
// whose largest radius an end of the ground line cut (warning 1), the first with a circle the method
// `method` found no factor for (noFactorMessage), the first with a circle whose end planes leave no
// bottom (3D warning 1), and the first with circles left out at the limit of circles about a centre
// (a note), are told once.
class CentreCache
{
public:
    CentreCache(CentreEvaluation evaluate, RunLog &log, int method)
        : m_evaluate(std::move(evaluate)), m_log(log), m_method(method)
    {
    }

    // The centre's result; fresh, when given, tells whether this call worked it out.
    const CentreResult &at(Point c, bool *fresh = nullptr);

    // Centres worked out from now on by `evaluate` (other ends of the mass); those worked out before
    // are forgotten, the warnings told stay told.
    void restart(CentreEvaluation evaluate);

private:
    CentreEvaluation m_evaluate;
    RunLog &m_log;
    int m_method;
    bool m_warnedCut = false, m_warnedUnconverged = false, m_warnedNarrow = false, m_toldNotRun = false;
    std::map<std::pair<long long, long long>, CentreResult> m_centres;
};

} // namespace zovek::engine
