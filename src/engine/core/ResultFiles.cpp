#include "engine/core/ResultFiles.h"

#include "engine/core/Choices.h"
#include "engine/core/ResultText.h"
#include "engine/core/Section.h"
#include "plots/ContourFile.h"
#include "plots/SectionData.h"

#include <algorithm>
#include <initializer_list>

namespace zovek::engine {

namespace {

// What the viewers hold: the contour grid's rows and columns and its lines' points, the section's
// forces and the points of its noncircular surfaces.
constexpr size_t kContourGrid = ContourCase::kGrid;
constexpr size_t kContourLinePoints = ContourHeader::kLinePoints;
constexpr size_t kForceLines = SectionData::kForces;
constexpr size_t kSurfacePoints = SectionData::kSurfacePoints;

// Items separated by blanks, lines ended by CR LF.
class Items
{
public:
    Items &operator<<(double v) { return item(fileNumber(v)); }
    Items &operator<<(int v) { return item(std::to_string(v)); }
    Items &operator<<(size_t v) { return item(std::to_string(v)); }
    Items &point(const Point &p) { return *this << p.x << p.y; }
    Items &line(const Polyline &l)
    {
        *this << l.size();
        end();
        for (const Point &p : l)
            point(p).end();
        return *this;
    }
    // The title in double quotes, so that an empty one or one with leading blanks reads back
    // whole; a double quote inside would end it, so it becomes a single one.
    Items &title(const std::string &t)
    {
        std::string q = t;
        std::replace(q.begin(), q.end(), '"', '\'');
        return item('"' + q + '"').end();
    }
    Items &end()
    {
        m_out += "\r\n";
        m_fresh = true;
        return *this;
    }
    std::string take() { return std::move(m_out); }

private:
    Items &item(const std::string &text)
    {
        if (!m_fresh)
            m_out += ' ';
        m_out += text;
        m_fresh = false;
        return *this;
    }
    std::string m_out;
    bool m_fresh = true;
};

// One circle record's values, read from a critical circle.
struct CircleRecord
{
    Point centre;
    double r = 0, fs = choices::kNoFactor;
    double xl = 0, xr = 0;
    int tck1 = 0, tck2 = 0;
};

CircleRecord circleRecord(const Critical &c)
{
    CircleRecord rec;
    rec.centre = c.centre.centre;
    rec.r = c.radius;
    rec.fs = c.surface.fs;
    rec.xl = c.surface.cut.a;
    rec.xr = c.surface.cut.b;
    rec.tck1 = c.surface.slices.left.depth > 0 ? 1 : 0;
    rec.tck2 = c.surface.slices.right.depth > 0 ? 1 : 0;
    return rec;
}


// The water table the section plot draws: that of soil SNPWT where it has one of its own.
const Polyline &drawnTable(const Model &m)
{
    for (const SoilTable &t : m.soilTables)
        if (t.soil == m.snpwt)
            return t.points;
    return m.mainTable;
}

Polyline capped(Polyline line)
{
    if (line.size() > kContourLinePoints)
        line.resize(kContourLinePoints);
    return line;
}

} // namespace

std::vector<const Critical *> sectionRecords(const Model &m, const CaseResult &c)
{
    std::vector<const Critical *> out;
    if (m.nsrch <= 0) {
        out.push_back(c.records.empty() ? &c.critical : &c.records.front());
        return out;
    }
    size_t next = 0;
    for (const SearchResult &s : c.searches)
        out.push_back(!s.improper && next < c.records.size() ? &c.records[next++] : &c.critical);
    return out;
}

Polyline rockLine(const Model &m)
{
    Polyline out;
    if (m.zones.empty())
        return out;
    for (const BottomLine &b : m.zones.front().lines) {
        const Polyline &line = m.line(b.line);
        for (int j = b.first; j <= b.last; ++j) {
            const Point &p = line[size_t(j - 1)];
            // Where one bottom line ends another begins: the shared point once.
            if (out.empty() || out.back().x != p.x || out.back().y != p.y)
                out.push_back(p);
        }
    }
    return out;
}

std::string sectionFile(const Model &m, const RunResult &run)
{
    const Section s(m);
    // The section plot holds 50 force lines.
    const size_t forces = std::min(m.forces.size(), kForceLines);
    Items f;
    f.title(m.title);
    f << run.cases.size() << m.nns << m.threed;
    f.end();
    for (size_t k = 0; k < run.cases.size(); ++k) {
        const CaseResult &c = run.cases[k];
        f << c.seic;
        f.end();
        if (k == 0) {
            f << m.nbl();
            f.end();
            for (const Polyline &line : m.lines)
                f.line(line);
            f << m.nspg << m.unitSystem() << m.nsrch << forces << m.mthd << m.ssn;
            f.end();
            if (m.nspg == 1)
                f.line(drawnTable(m));
            else if (m.nspg == 2)
                (f << m.ruMain).end();
            if (m.nsrch > 0 && m.nns == 0)
                (f << m.trials.size()).end();
            // Each force drawn from its given point (where the embedment is drawn) to the slope.
            std::vector<ForceLine> lines;
            for (size_t i = 0; i < forces; ++i)
                lines.push_back(forceLine(s, m.forces[i]));
            for (const ForceLine &l : lines)
                f.point(l.end1).end();
            for (const ForceLine &l : lines)
                f.point(l.end2).end();
        }
        if (m.nns > 0) {
            // One noncircular record: the moment centre, every surface as cut at the slope, the
            // critical one's number and factor.
            f.point(m.single).end();
            for (size_t i = 0; i < m.surfaces.size(); ++i) {
                const Polyline &pts = i < c.surfacePoints.size() ? c.surfacePoints[i] : m.surfaces[i];
                f.line(Polyline(pts.begin(), pts.begin() + long(std::min(pts.size(), kSurfacePoints))));
            }
            const SurfaceResult &crit = c.critical.surface;
            f << c.criticalSurface << crit.fs << m.mthd << (crit.slices.left.depth > 0 ? 1 : 0)
              << (crit.slices.right.depth > 0 ? 1 : 0) << 0 << 0;
            f.end();
            continue;
        }
        for (const Critical *critical : sectionRecords(m, c)) {
            const CircleRecord rec = circleRecord(*critical);
            // A plain circle: XSS1 = XSS2 beyond it, so no straight part is drawn and no x the arc
            // can reach equals them; the viewer neither skips the arc nor ends it early.
            double xss1 = rec.centre.x + 2 * rec.r, xss2 = xss1;
            straightPart(critical->surface.trace, xss1, xss2);
            f.point(rec.centre) << rec.r << rec.fs << rec.xl << rec.xr << xss1 << xss2 << 0;
            for (size_t i = 0; i < forces; ++i)
                f << (i < critical->surface.forces.size() ? critical->surface.forces[i].embedment : 0.0);
            f << m.mthd << rec.tck1 << rec.tck2 << 0 << 0;
            f.end();
        }
    }
    return f.take();
}

std::string contourGridGap(const Model &m, const CaseResult &c)
{
    if (m.nsrch != 0 || !c.grid)
        return "THERE IS NO GRID (NSRCH IS NOT 0)";
    const GridResult &g = *c.grid;
    if (!g.rectangular)
        return "THE GRID IS NOT RECTANGULAR";
    if (g.xs.size() < 2 || g.ys.size() < 2)
        return "THE GRID HAS FEWER THAN 2 ROWS OR COLUMNS";
    if (g.xs.size() > kContourGrid || g.ys.size() > kContourGrid)
        return "THE GRID HAS MORE THAN " + std::to_string(kContourGrid) + " ROWS OR COLUMNS";
    return {};
}

std::string contourFile(const Model &m, const RunResult &run)
{
    const Section s(m);
    Items f;
    f.title(m.title);
    f << run.cases.size() << m.nns << m.threed;
    f.end();
    for (const Polyline &line : {capped(m.ground()), capped(rockLine(m))})
        f.line(line);
    (f << m.mthd << m.unitSystem()).end();
    for (const CaseResult &c : run.cases) {
        if (!contourGridGap(m, c).empty()) {
            (f << 0 << 0).end();
        } else {
            const GridResult &g = *c.grid;
            (f << g.ys.size() << g.xs.size()).end();
            for (double x : g.xs)
                f << x;
            f.end();
            for (size_t j = g.ys.size(); j-- > 0;)
                f << g.ys[j];
            f.end();
            for (size_t j = g.ys.size(); j-- > 0;) {
                for (size_t i = 0; i < g.xs.size(); ++i)
                    f << g.fs[j][i];
                f.end();
            }
        }
        f.point(c.critical.centre.centre) << c.critical.surface.fs << c.seic << s.direction();
        f.end();
        (f << m.mthd).end();
    }
    return f.take();
}

std::string planFile(const Model &m, const RunResult &run)
{
    Items f;
    f.title(m.title);
    (f << run.cases.size()).end();
    (f << m.nns << m.threed).end();
    return f.take();
}

} // namespace zovek::engine
