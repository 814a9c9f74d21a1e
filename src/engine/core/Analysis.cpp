#include "engine/core/Analysis.h"

#include "engine/core/Choices.h"

namespace zovek::engine {

namespace {

// A case in which no surface gives a factor (each gets 1000) ends the run with error 10, the way a
// grid of such centres does, and says which surfaces gave none: `cause` is a sentence that the
// factor they got ends.
[[noreturn]] void noFactorInCase(const std::string &cause)
{
    Message m = errorMessage(ErrorCode::ImproperCentre);
    m.text += " " + cause + " " + messageNumber(static_cast<long long>(choices::kNoFactor)) + ".";
    throw EngineError(std::move(m));
}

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
        c.normal = normalMethodOn(c.surface);
        return c;
    }

    // Each given surface about the moment centre; the lowest counts.
    void noncircular(CaseResult &c)
    {
        bool unconverged = false;
        for (size_t i = 0; i < m.surfaces.size(); ++i) {
            SurfaceResult sr = evaluateSurface(s, Trace::polyline(m.surfaces[i]), m.single, cs, true);
            c.surfaceFs.push_back(sr.fs);
            c.surfacePoints.push_back(sr.fs < choices::kNoFactor ? polylineBetween(m.surfaces[i], sr.cut.a, sr.cut.b)
                                                                  : m.surfaces[i]);
            if (!sr.converged && cs.method >= 3) {
                log.tell(warningMessage(WarningCode::SpencerNotConverged));
                unconverged = true;
            }
            if (!c.found || sr.fs < c.critical.surface.fs) {
                c.found = true;
                c.criticalSurface = int(i) + 1;
                c.critical.surface = std::move(sr);
                c.critical.centre.centre = m.single;
            }
        }
        // No factor: where a Spencer method found none, the Spencer method stops as it does on a single
        // circle and the original Spencer method has told of it; surfaces that gave none of themselves
        // stop the run.
        if (c.critical.surface.fs >= choices::kNoFactor) {
            if (cs.method == 4 && unconverged)
                fail(ErrorCode::SpencerFails);
            if (!unconverged) {
                c.found = false;
                noFactorInCase("NO NONCIRCULAR FAILURE SURFACE GIVES A FACTOR OF SAFETY: EACH GETS");
            }
        }
        c.critical.normal = normalMethodOn(c.critical.surface);
        c.records.push_back(c.critical);
    }

    void singleCircle(CaseResult &c)
    {
        CentreResult cr;
        cr.centre = m.single;
        const SurfaceResult sr = evaluateSurface(s, circleTrace(s, m.single, m.radius), m.single, cs);
        // The Spencer method stops; the original Spencer method, which has no other method to refer
        // to, says its circle has no factor.
        if (!sr.converged && cs.method == 4)
            fail(ErrorCode::SpencerFails);
        if (!sr.converged)
            log.tell(warningMessage(WarningCode::SpencerNotConverged));
        else if (sr.fs >= choices::kNoFactor)
            noFactorInCase("THE SINGLE CIRCLE GIVES NO FACTOR OF SAFETY: IT GETS");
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
        runGrid({m.grid, m.nd12, m.nd23}, centres, log, c.grid.emplace());
        if (c.grid->minimumFs >= choices::kNoFactor)
            noFactorInCase("NO CENTER OF THE GRID GIVES A FACTOR OF SAFETY: EACH GETS");
        const Point start = c.grid->minimum;
        CentreResult best = centres.at(start);
        if (m.xinc != 0 || m.yinc != 0) {
            runSearch(start, m.xinc, m.yinc, centres, log, c.searches.emplace_back());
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
            runSearch(t.centre, t.xinc, t.yinc, centres, log, c.searches.emplace_back());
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
            noFactorInCase("NO SEARCH FROM A TRIAL CENTER FINDS A FACTOR OF SAFETY: EACH CENTER GETS");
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
            // The case is kept as it goes, so that an error leaves what it computed for the printout.
            CaseResult &c = out.cases.emplace_back();
            c.seic = seic;
            c.stopped = true;
            CaseRun(m, s, cs, log).run(c);
            if (m.prob > 0 && m.nsrch <= 0 && c.found && c.critical.surface.fs < choices::kNoFactor) {
                c.reliability = reliability(m, c.critical.surface, c.critical.centre.centre, cs);
                if (!c.reliability->failure.empty())
                    log.tell(noteMessage("THE RELIABILITY OF CASE " + messageNumber(long(out.cases.size())) +
                                         " COULD NOT BE COMPUTED: " + c.reliability->failure));
            }
            c.stopped = false;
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
