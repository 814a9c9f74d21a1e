#include "engine/core/Analysis.h"

#include "engine/core/Choices.h"

#include <cmath>

namespace zovek::engine {

namespace {

struct Cancelled
{
};

class Runner
{
public:
    Runner(const Model &m, Progress *p, RunResult &out) : m(m), s(m), progress(p), out(out) {}

    void run()
    {
        for (double seic : m.seic) {
            if (progress)
                progress->caseStarted(int(out.cases.size()) + 1, seic);
            cs = {seic, m.mthd};
            cache.clear();
            warned = warnedSpencer = false;
            CaseResult c;
            c.seic = seic;
            runCase(c);
            if (m.prob > 0 && m.nsrch <= 0 && c.found && c.critical.surface.fs < choices::kNoFactor)
                c.reliability = reliability(m, c.critical.surface, c.critical.centre.centre, cs);
            out.cases.push_back(std::move(c));
        }
    }

private:
    // A centre's circles, run once per case.
    const CentreResult &centre(Point c, bool *fresh = nullptr)
    {
        const auto key = std::make_pair(std::llround(c.x * 1e6), std::llround(c.y * 1e6));
        const auto it = cache.find(key);
        if (fresh)
            *fresh = it == cache.end();
        if (it != cache.end())
            return it->second;
        if (progress && progress->cancelled())
            throw Cancelled{};
        CentreResult r = evaluateCentre(s, c, cs);
        if (r.warnings > 0 && !warned) {
            warned = true;
            tell(warningMessage(WarningCode::RadiusCutAtGroundEnd));
        }
        if (r.unconverged > 0 && cs.method == 4 && !warnedSpencer) {
            warnedSpencer = true;
            tell(warningMessage(WarningCode::SpencerNotConverged));
        }
        return cache.emplace(key, std::move(r)).first->second;
    }

    void tell(const Message &msg)
    {
        out.messages.push_back(msg);
        if (progress)
            progress->message(msg);
    }

    void report(const char *phase, int done, int total)
    {
        if (progress)
            progress->centres(phase, done, total);
    }

    GridResult grid()
    {
        GridResult g;
        const Point p1 = m.grid[0], p2 = m.grid[1], p3 = m.grid[2];
        const int nd12 = m.nd12, nd23 = m.nd23;
        if (nd12 > 0 && p1.x == p2.x && p1.y == p2.y)
            fail(ErrorCode::GridPointsTooClose);
        if (nd23 > 0 && p3.x == p2.x && p3.y == p2.y)
            fail(ErrorCode::GridPointsTooClose);
        if ((nd12 > 0 && p1.y <= p2.y) || (nd23 > 0 && p3.x <= p2.x))
            fail(ErrorCode::GridPointsMisnumbered);
        // A grid larger than an expansion may make has too many centres from the start.
        if ((nd12 + 1LL) * (nd23 + 1LL) > choices::kMostCentres)
            fail(ErrorCode::TooManyCentres);
        g.rectangular = p1.x == p2.x && p2.y == p3.y;
        int done = 0;
        if (!g.rectangular) {
            // A parallelogram: run as given, never expanded.
            const int total = (nd12 + 1) * (nd23 + 1);
            for (int j = nd12; j >= 0; --j)
                for (int i = 0; i <= nd23; ++i) {
                    const double a = nd23 > 0 ? double(i) / nd23 : 0, b = nd12 > 0 ? double(j) / nd12 : 0;
                    const Point c{p2.x + a * (p3.x - p2.x) + b * (p1.x - p2.x), p2.y + a * (p3.y - p2.y) + b * (p1.y - p2.y)};
                    g.nodes.push_back(centre(c));
                    report("GRID", ++done, total);
                }
            for (const CentreResult &n : g.nodes)
                if (n.fs < g.minimumFs) {
                    g.minimumFs = n.fs;
                    g.minimum = n.centre;
                }
            return g;
        }
        const double dx = nd23 > 0 ? (p3.x - p2.x) / nd23 : 0, dy = nd12 > 0 ? (p1.y - p2.y) / nd12 : 0;
        for (int i = 0; i <= nd23; ++i)
            g.xs.push_back(p2.x + i * dx);
        for (int j = 0; j <= nd12; ++j)
            g.ys.push_back(p2.y + j * dy);
        while (true) {
            const int total = int(g.xs.size() * g.ys.size());
            g.fs.assign(g.ys.size(), std::vector<double>(g.xs.size(), 0));
            size_t minRow = 0, minCol = 0;
            g.minimumFs = choices::kNoFactor + 1;
            for (size_t j = g.ys.size(); j-- > 0;)
                for (size_t i = 0; i < g.xs.size(); ++i) {
                    bool fresh = false;
                    const CentreResult &r = centre({g.xs[i], g.ys[j]}, &fresh);
                    if (fresh)
                        g.nodes.push_back(r);
                    g.fs[j][i] = r.fs;
                    if (r.fs < g.minimumFs) {
                        g.minimumFs = r.fs;
                        minRow = j;
                        minCol = i;
                    }
                    report("GRID", ++done, total);
                }
            done = 0;
            g.minimum = {g.xs[minCol], g.ys[minRow]};
            if (g.minimumFs >= choices::kNoFactor)
                return g;
            // The grid grows by a row or a column on each side where its minimum lies on the edge.
            const bool atLeft = minCol == 0, atRight = minCol + 1 == g.xs.size();
            const bool atBottom = minRow == 0, atTop = minRow + 1 == g.ys.size();
            bool grew = false;
            if (dx > 0 && atLeft)
                g.xs.insert(g.xs.begin(), g.xs.front() - dx), grew = true;
            if (dx > 0 && atRight)
                g.xs.push_back(g.xs.back() + dx), grew = true;
            if (dy > 0 && atBottom)
                g.ys.insert(g.ys.begin(), g.ys.front() - dy), grew = true;
            if (dy > 0 && atTop)
                g.ys.push_back(g.ys.back() + dy), grew = true;
            if (!grew)
                return g;
            ++g.expansions;
            if (g.ys.size() * g.xs.size() > size_t(choices::kMostCentres))
                fail(ErrorCode::TooManyCentres);
        }
    }

    SearchResult search(Point start, double xinc, double yinc)
    {
        SearchResult sr;
        sr.start = start;
        int done = 0, improper = 0;
        const auto visit = [&](Point c) -> double {
            if ((xinc != 0 && std::fabs(c.x - start.x) >= choices::kSearchReach * std::fabs(xinc) * (1 - 1e-12)) ||
                (yinc != 0 && std::fabs(c.y - start.y) >= choices::kSearchReach * std::fabs(yinc) * (1 - 1e-12)))
                fail(ErrorCode::SearchIncrementsTooSmall);
            bool fresh = false;
            const CentreResult &r = centre(c, &fresh);
            if (fresh || sr.path.empty()) {
                sr.path.push_back(r);
                report("SEARCH", ++done, 0);
                improper = r.fs >= choices::kNoFactor ? improper + 1 : 0;
            }
            return r.fs;
        };
        Point cur = start;
        double fcur = visit(start);
        for (double scale : choices::kSearchSteps) {
            const double dx = xinc * scale, dy = yinc * scale;
            for (bool moved = true; moved;) {
                moved = false;
                for (int axis = 0; axis < 2; ++axis) {
                    const double d = axis == 0 ? dx : dy;
                    if (d == 0)
                        continue;
                    for (int sign : {1, -1}) {
                        const auto step = [&](Point p) {
                            return axis == 0 ? Point{p.x + sign * d, p.y} : Point{p.x, p.y + sign * d};
                        };
                        bool went = false;
                        for (Point next = step(cur);; next = step(cur)) {
                            const double f = visit(next);
                            if (improper >= choices::kImproperCentres) {
                                sr.improper = true;
                                return sr;
                            }
                            if (!(f < fcur))
                                break;
                            cur = next;
                            fcur = f;
                            went = moved = true;
                        }
                        if (went)
                            break;
                    }
                }
            }
        }
        sr.best = centre(cur);
        return sr;
    }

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

    void runCase(CaseResult &c)
    {
        if (m.nns > 0) {
            // Noncircular surfaces: each given one, about the moment centre; the lowest counts.
            for (size_t i = 0; i < m.surfaces.size(); ++i) {
                SurfaceResult sr = evaluateSurface(s, Trace::polyline(m.surfaces[i]), m.single, cs, true);
                c.surfaceFs.push_back(sr.fs);
                c.surfacePoints.push_back(sr.fs < choices::kNoFactor ? tracePoints(sr.trace, sr.cut.a, sr.cut.b)
                                                                      : m.surfaces[i]);
                if (!sr.converged && cs.method == 4)
                    tell(warningMessage(WarningCode::SpencerNotConverged));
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
            return;
        }
        if (m.nsrch == -1) {
            if (!(m.radius > 0))
                fail(ErrorCode::IncompleteInput, messageNumber(66));
            CentreResult cr;
            cr.centre = m.single;
            const SurfaceResult sr = evaluateSurface(s, circleTrace(s, m.single, m.radius), m.single, cs);
            if (!sr.converged)
                fail(ErrorCode::SpencerFails);
            cr.circles.push_back({m.radius, sr.fs, sr.computed, false});
            cr.critical = 0;
            cr.fs = sr.fs;
            c.critical = critical(cr);
            c.records.push_back(c.critical);
            c.found = true;
            return;
        }
        if (m.nsrch == 0) {
            c.grid = grid();
            if (c.grid->minimumFs >= choices::kNoFactor)
                fail(ErrorCode::ImproperCentre);
            const Point start = c.grid->minimum;
            CentreResult best = centre(start);
            if (m.xinc != 0 || m.yinc != 0) {
                c.searches.push_back(search(start, m.xinc, m.yinc));
                if (c.searches.back().improper)
                    fail(ErrorCode::ImproperCentre);
                best = c.searches.back().best;
            }
            c.critical = critical(best);
            c.records.push_back(c.critical);
            c.found = true;
            return;
        }
        for (const TrialCentre &t : m.trials) {
            if (t.xinc == 0 && t.yinc == 0)
                fail(ErrorCode::SearchIncrementsTooSmall);
            c.searches.push_back(search(t.centre, t.xinc, t.yinc));
            const SearchResult &sr = c.searches.back();
            if (sr.improper) {
                tell(errorMessage(ErrorCode::ImproperCentre));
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
    Section s;
    Progress *progress;
    RunResult &out;
    CaseSetup cs;
    std::map<std::pair<long long, long long>, CentreResult> cache;
    bool warned = false, warnedSpencer = false;
};

} // namespace

RunResult analyse(const Model &m, Progress *progress)
{
    RunResult out;
    try {
        Runner(m, progress, out).run();
    } catch (const EngineError &e) {
        out.failed = true;
        out.messages.push_back(e.message);
        if (progress)
            progress->message(e.message);
    } catch (const Cancelled &) {
        out.cancelled = true;
    }
    return out;
}

} // namespace zovek::engine
