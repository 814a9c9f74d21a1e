#include "engine/core/Analysis.h"

#include "engine/core/Choices.h"

namespace zovek::engine {

namespace {

// One case of a run: its surfaces by the way the model gives them (noncircular surfaces, a
// single circle, a grid with the search after it, or searches from trial centres), and its
// critical surface worked out in full.
class CaseRun
{
public:
    CaseRun(const Model &m, const Section &s, const CaseSetup &cs, RunLog &log)
        : m(m), s(s), cs(cs), log(log),
          centres([&s, cs](Point c) { return evaluateCentre(s, c, cs); }, log, cs.method >= 3)
    {
    }

    void run(CaseResult &c)
    {
        if (m.nns > 0)
            noncircular(c);
        else if (m.nsrch == -1)
            singleCircle(c);
        else if (m.nsrch == 0)
            gridAndSearch(c);
        else
            trialCentres(c);
    }

private:
    Critical critical(const CentreResult &cr)
    {
        Critical c;
        c.centre = cr;
        c.radius = cr.radius();
        c.surface = evaluateSurface(s, circleTrace(s, cr.centre, c.radius), cr.centre, cs, true);
        if (!c.surface.slices.slices.empty())
            c.normal = normalMethod(c.surface.slices.slices, c.surface.loading);
        return c;
    }

    // Each given surface about the moment centre; the lowest counts.
    void noncircular(CaseResult &c)
    {
        for (size_t i = 0; i < m.surfaces.size(); ++i) {
            SurfaceResult sr = evaluateSurface(s, Trace::polyline(m.surfaces[i]), m.single, cs, true);
            c.surfaceFs.push_back(sr.fs);
            c.surfacePoints.push_back(sr.fs < choices::kNoFactor ? tracePoints(sr.trace, sr.cut.a, sr.cut.b)
                                                                  : m.surfaces[i]);
            if (!sr.converged && cs.method >= 3)
                log.tell(warningMessage(WarningCode::SpencerNotConverged));
            if (!c.found || sr.fs < c.critical.surface.fs) {
                c.found = true;
                c.criticalSurface = int(i) + 1;
                c.critical.surface = std::move(sr);
                c.critical.centre.centre = m.single;
            }
        }
        if (c.critical.surface.fs >= choices::kNoFactor && cs.method == 4)
            fail(ErrorCode::SpencerFails);
        if (!c.critical.surface.slices.slices.empty())
            c.critical.normal = normalMethod(c.critical.surface.slices.slices, c.critical.surface.loading);
        c.records.push_back(c.critical);
    }

    void singleCircle(CaseResult &c)
    {
        if (!(m.radius > 0))
            fail(ErrorCode::IncompleteInput, messageNumber(66));
        CentreResult cr;
        cr.centre = m.single;
        const SurfaceResult sr = evaluateSurface(s, circleTrace(s, m.single, m.radius), m.single, cs);
        // The Spencer method stops; the original Spencer method, which has no other method to refer
        // to, says its circle has no factor.
        if (!sr.converged && cs.method == 4)
            fail(ErrorCode::SpencerFails);
        if (!sr.converged)
            log.tell(warningMessage(WarningCode::SpencerNotConverged));
        cr.circles.push_back({m.radius, sr.fs, sr.computed, false, sr.converged});
        cr.critical = 0;
        cr.fs = sr.fs;
        c.critical = critical(cr);
        c.records.push_back(c.critical);
        c.found = true;
    }

    // The grid, then a search from its minimum when the increments allow one.
    void gridAndSearch(CaseResult &c)
    {
        c.grid = runGrid({m.grid, m.nd12, m.nd23}, centres, log);
        if (c.grid->minimumFs >= choices::kNoFactor)
            fail(ErrorCode::ImproperCentre);
        const Point start = c.grid->minimum;
        CentreResult best = centres.at(start);
        if (m.xinc != 0 || m.yinc != 0) {
            c.searches.push_back(runSearch(start, m.xinc, m.yinc, centres, log));
            if (c.searches.back().improper)
                fail(ErrorCode::ImproperCentre);
            best = c.searches.back().best;
        }
        c.critical = critical(best);
        c.records.push_back(c.critical);
        c.found = true;
    }

    // A search from each trial centre; one that finds no factor is told and passed over.
    void trialCentres(CaseResult &c)
    {
        for (const TrialCentre &t : m.trials) {
            if (t.xinc == 0 && t.yinc == 0)
                fail(ErrorCode::SearchIncrementsTooSmall);
            c.searches.push_back(runSearch(t.centre, t.xinc, t.yinc, centres, log));
            const SearchResult &sr = c.searches.back();
            if (sr.improper) {
                log.tell(errorMessage(ErrorCode::ImproperCentre));
                continue;
            }
            c.records.push_back(critical(sr.best));
            if (!c.found || c.records.back().surface.fs < c.critical.surface.fs) {
                c.critical = c.records.back();
                c.found = true;
            }
        }
        if (!c.found)
            fail(ErrorCode::ImproperCentre);
    }

    const Model &m;
    const Section &s;
    const CaseSetup cs;
    RunLog &log;
    CentreCache centres; // one case's: another seismic coefficient gives other factors
};

} // namespace

RunResult analyse(const Model &m, Progress *progress)
{
    RunResult out;
    RunLog log(progress, out.messages);
    try {
        const Section s(m);
        for (double seic : m.seic) {
            log.caseStarted(int(out.cases.size()) + 1, seic);
            const CaseSetup cs{seic, m.mthd};
            CaseResult c;
            c.seic = seic;
            CaseRun(m, s, cs, log).run(c);
            if (m.prob > 0 && m.nsrch <= 0 && c.found && c.critical.surface.fs < choices::kNoFactor)
                c.reliability = reliability(m, c.critical.surface, c.critical.centre.centre, cs);
            out.cases.push_back(std::move(c));
        }
    } catch (const EngineError &e) {
        out.failed = true;
        log.tell(e.message);
    } catch (const Cancelled &) {
        out.cancelled = true;
    }
    return out;
}

} // namespace zovek::engine
