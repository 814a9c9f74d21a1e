#include "engine/core/Model.h"
#include "engine/core/Choices.h"

#include "input/DataFile.h"
#include "input/ModelRules.h"
#include "input/NewProblem.h"
#include "input/Problem.h"
#include "platform/core/RunFault.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace zovek::engine {

bool Soil::strengthless() const
{
    switch (tsse) {
    case 2:
        return c == 0 && phido == 0 && dphid == 0;
    case 3:
        return c1 == 0 && c2 == 0;
    default:
        return c == 0 && phid == 0;
    }
}

namespace {

// The counts a data file may give are bounded by the data model's arrays; the engine's own table
// holds fewer points on a water table. The main water table and the main pore pressure ratio are
// the data model's last ones.
constexpr int kMostCases = decltype(Problem::SEIC)::capacity;
constexpr int kMostLines = decltype(Problem::NPBL)::capacity;
constexpr int kMostZones = decltype(Problem::RDEC)::capacity;
constexpr int kMostForces = decltype(Problem::FORCE)::capacity1;
constexpr int kMostSurfaces = decltype(Problem::NPNS)::capacity;
constexpr int kMostTrialCentres = decltype(Problem::XC)::capacity;
constexpr int kMostTablePoints = 25;
constexpr int kMain = decltype(Problem::RU)::capacity;

// The number in parentheses that labels the line of bytes holding pos, or of the nearest line
// before it that has one: how the data file's lines are known to the user.
int labelAt(const std::string &bytes, size_t pos)
{
    pos = std::min(pos, bytes.size());
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos)
        end = bytes.size();
    // A read that stopped at a line end belongs to the line it ended.
    while (true) {
        size_t start = end == 0 ? std::string::npos : bytes.find_last_of("\r\n", end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        const std::string_view line = std::string_view(bytes).substr(start, end - start);
        for (size_t open = line.find('('); open != std::string_view::npos; open = line.find('(', open + 1)) {
            size_t i = open + 1;
            int n = 0;
            while (i < line.size() && line[i] >= '0' && line[i] <= '9' && n < 1000)
                n = n * 10 + (line[i++] - '0');
            if (i > open + 1 && i < line.size() && line[i] == ')')
                return n;
        }
        if (start == 0)
            return 1;
        end = start - 1;
        if (end > 0 && bytes[end] == '\n' && bytes[end - 1] == '\r')
            --end;
    }
}

[[noreturn]] void badLine(int line) { fail(ErrorCode::IncompleteInput, messageNumber(line)); }

// Incomplete input (error 13) for a line that holds more numbers than its items, with where it
// stands in the file, its label and its values as they stand.
[[noreturn]] void crowdedLine(int label, const CrowdedLine &c)
{
    Message m = errorMessage(ErrorCode::IncompleteInput, messageNumber(label));
    m.text += ". LINE " + std::to_string(c.line) + " OF THE FILE";
    if (!c.label.empty())
        m.text += ", \"" + c.label + "\",";
    m.text += " HOLDS MORE NUMBERS THAN ITS ITEMS TAKE: \"" + c.values + "\".";
    if (c.values.find(',') != std::string::npos)
        m.text += " A DATA FILE MARKS DECIMALS WITH A POINT; A COMMA PARTS TWO NUMBERS.";
    throw EngineError(std::move(m));
}

// A number the data model keeps as a 32-bit float (a water table's x, a friction angle, a force),
// as the number that was typed: the double nearest its shortest decimal form. So 170.2 typed for a
// water table's end is the 170.2 typed for the ground line's, which the data model keeps as a
// double; the float itself is 170.1999969.
double typed(float v)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    double out = v;
    std::from_chars(text, end, out);
    return out;
}

double num(const InputValue &v, int line)
{
    const auto n = v.number();
    if (!n || !std::isfinite(*n))
        badLine(line);
    return v.kind() == InputValue::Kind::Float32 ? typed(float(*n)) : *n;
}

int whole(const InputValue &v, int line)
{
    try {
        return countOf(v);
    } catch (const RunFault &) {
        badLine(line);
    }
}

// Values that stand where a count of items is read: not negative.
int count(const InputValue &v, int line)
{
    const int n = whole(v, line);
    if (n < 0)
        badLine(line);
    return n;
}

Polyline points(int n, auto &&x, auto &&y, int line)
{
    Polyline out;
    for (int j = 1; j <= n; ++j)
        out.push_back({x(j), y(j)});
    for (const Point &pt : out)
        if (!std::isfinite(pt.x) || !std::isfinite(pt.y))
            badLine(line);
    return out;
}

BottomLine bottomLine(const Model &m, const InputValue &lino, double nbp, const InputValue &nep, int line)
{
    BottomLine b{whole(lino, line), int(std::lround(nbp)), whole(nep, line)};
    if (b.line < 1 || b.line > m.nbl())
        badLine(line);
    const int n = int(m.line(b.line).size());
    if (b.first < 1 || b.last > n || b.first >= b.last)
        badLine(line);
    return b;
}

Model convert(const Problem &p)
{
    Model m;
    m.title = p.TITLE;
    const int ncase = whole(p.NCASE, 2);
    if (ncase < 1 || ncase > kMostCases)
        badLine(2);
    for (int k = 1; k <= ncase; ++k)
        m.seic.push_back(num(p.SEIC(k), 3));
    m.nns = whole(p.NNS, 5);
    m.threed = whole(p.THREED, 5);
    m.prob = whole(p.PROB, 5);
    if (m.nns < 0 || m.threed < 0 || m.threed > 2 || m.prob < 0 || m.prob > 3)
        badLine(5);

    const int nbl = count(p.NBL, 6);
    if (nbl < 2)
        badLine(6);
    for (int i = 1; i <= nbl; ++i) {
        const int n = count(p.NPBL(i), 7);
        if (n < 2)
            badLine(7);
        m.lines.push_back(points(n, [&](int j) { return num(p.XBL(i, j), 8); },
                                 [&](int j) { return num(p.YBL(i, j), 8); }, 8));
    }

    m.dmin = num(p.DMIN, 11);
    const int nrcz = count(p.NRCZ, 11);
    if (m.nns == 0) {
        for (int i = 1; i <= nrcz; ++i) {
            Zone z;
            z.rdec = num(p.RDEC(i), 13);
            z.ncir = count(p.NCIR(i), 13);
            const int nol = count(p.NOL(i), 14);
            if (nol < 1)
                badLine(14);
            for (int j = 1; j <= nol; ++j)
                z.lines.push_back(bottomLine(m, p.LINO(i, j), p.NBP(i, j), p.NEP(i, j), 15));
            m.zones.push_back(z);
        }
    }

    m.unit = p.UNIT;
    m.gamw = m.unit == 1 ? choices::kWaterSI : choices::kWaterEnglish;
    for (int i = 1; i <= nbl - 1; ++i) {
        Soil s;
        s.tsse = whole(p.TSSE(i), 21);
        switch (s.tsse) {
        case 1:
            s.c = num(p.C(i), 21);
            s.phid = typed(p.PHID(i));
            s.g = num(p.G(i), 21);
            break;
        case 2:
            s.phido = num(p.PHIDo(i), 23);
            s.dphid = num(p.DPHID(i), 23);
            s.g = num(p.G(i), 23);
            s.c = num(p.C(i), 23);
            break;
        case 3:
            s.c1 = num(p.C1(i), 25);
            s.c2 = num(p.C2(i), 25);
            s.g = num(p.G(i), 25);
            s.elev1 = num(p.ELEV1(i), 25);
            s.elev2 = num(p.ELEV2(i), 25);
            if (s.elev1 == s.elev2)
                badLine(25);
            break;
        default:
            badLine(21);
        }
        if (!std::isfinite(s.phid))
            badLine(21);
        m.soils.push_back(s);
    }

    m.nspg = whole(p.NSPG, 27);
    if (m.nspg < 0 || m.nspg > 2)
        badLine(27);
    m.nsrch = whole(p.NSRCH, 28);
    m.nsli = count(p.NSLI, 28);
    m.nac = count(p.NAC, 28);
    m.mthd = whole(p.MTHD, 28);
    m.nfo = count(p.NFO, 28);
    m.ssn = count(p.SSN, 28);
    if (m.nsrch < -1 || m.nsrch > kMostTrialCentres || m.mthd < 1 || m.mthd > 4 || m.ssn > nbl)
        badLine(28);

    const auto soilNumber = [&](const InputValue &v, int line) {
        const int s = whole(v, line);
        if (s < 1 || s > m.nsoil())
            badLine(line);
        return s;
    };
    if (m.nspg == 1) {
        const int npwt = count(p.NPWT, 31);
        if (npwt > kMostTablePoints)
            fail(ErrorCode::TooManyMainTablePoints, messageNumber(npwt));
        if (npwt < 2)
            badLine(31);
        m.mainTable = points(npwt, [&](int j) { return typed(p.XWT(kMain, j)); },
                             [&](int j) { return num(p.YWT(kMain, j), 32); }, 32);
        for (int k = 1, n = count(p.NSDW, 34); k <= n; ++k) {
            const int s = soilNumber(p.SNDW(k), 36);
            const int np = count(p.NPWTS(s), 36);
            if (np > kMostTablePoints)
                fail(ErrorCode::TooManySoilTablePoints, messageNumber(s), messageNumber(np));
            if (np < 2)
                badLine(36);
            m.soilTables.push_back({s, points(np, [&](int j) { return typed(p.XWT(s, j)); },
                                              [&](int j) { return num(p.YWT(s, j), 37); }, 37)});
        }
        if (!m.soilTables.empty())
            m.snpwt = whole(p.SNPWT, 40);
        for (int j = 1, n = count(p.NSDP, 41); j <= n; ++j) {
            const int s = p.SNDP(j);
            if (s < 1 || s > m.nsoil())
                badLine(43);
            m.excess.push_back({s, num(p.RU(s), 43), num(p.ELEV(s), 43)});
        }
        for (int j = 1, n = count(p.NLRU, 45); j <= n; ++j)
            m.excessLines.push_back(bottomLine(m, p.LNRU(j), num(p.BRU(j), 47), p.ERU(j), 47));
    } else if (m.nspg == 2) {
        m.ruMain = num(p.RU(kMain), 50);
        for (int j = 1, n = count(p.NSDP, 51); j <= n; ++j) {
            const int s = p.SNDP(j);
            if (s < 1 || s > m.nsoil())
                badLine(53);
            m.ruSoils.push_back({s, num(p.RU(s), 53)});
        }
    }

    if (m.nsrch == 0) {
        for (int k = 1; k <= 3; ++k)
            m.grid[size_t(k - 1)] = {num(p.X(k), 61), num(p.Y(k), 61)};
        m.xinc = num(p.XINC(1), 63);
        m.yinc = num(p.YINC(1), 63);
        m.nd12 = count(p.ND12, 64);
        m.nd23 = count(p.ND23, 64);
    } else if (m.nsrch > 0) {
        for (int i = 1; i <= m.nsrch; ++i)
            m.trials.push_back({{num(p.XC(i), 57), num(p.YC(i), 57)}, num(p.XINC(i), 58), num(p.YINC(i), 58)});
    } else {
        m.single = {num(p.XCS, 66), num(p.YCS, 66)};
        m.radius = num(p.R, 66);
    }
    m.nprt = whole(p.NPRT, 67);
    m.nsub = whole(p.NSUB, 68);

    for (int i = 1; i <= m.nfo; ++i) {
        Force f{typed(p.FORCE(i, 1)), typed(p.FORCE(i, 2)), typed(p.FORCE(i, 3)), typed(p.FORCE(i, 4)),
                int(std::lround(p.FORCE(i, 5))), typed(p.FORCE(i, 6))};
        if (!std::isfinite(f.mfo + f.xfo + f.yfo + f.afo + f.sai) || f.anc < 0 || f.anc > 4)
            badLine(70);
        m.forces.push_back(f);
    }

    if (m.threed > 0) {
        ThreeD &t = m.threeD;
        if (m.threed == 1) {
            t.hcl = num(p.HCL, 76);
            t.hel = num(p.HEL, 76);
            t.hlfm = num(p.HLFM, 76);
            t.lhr = num(p.LHR, 76);
            t.nprt3d1 = whole(p.NPRT3D1, 76);
        } else {
            t.htw = num(p.HTW, 74);
            t.pntw = whole(p.PNTW, 74);
            t.slep = num(p.SLEP, 74);
            t.anep = num(p.ANEP, 74);
            t.ssep = num(p.SSEP, 74);
        }
        t.ncol = count(p.NCOL, 77);
        t.hlll = num(p.HLLL, 77);
        const int nsl = count(p.NSL, 77), nldl = count(p.NLDL, 77);
        if (nsl > 49 || nldl > 50)
            badLine(77);
        for (int j = 1; j <= nsl; ++j)
            t.soilLoads.push_back({whole(p.SNSL(j), 79), num(p.HLSL(j), 79)});
        for (int j = 1; j <= nldl; ++j) {
            const int load = whole(p.LNDL(j), 82);
            if (load < 1 || load > 50)
                badLine(82);
            t.lineLoads.push_back({load, num(p.HLDL(load), 82)});
        }
    }

    for (int i = 1; i <= m.nns; ++i) {
        const int n = count(p.NPNS(i), 85);
        if (n < 2)
            badLine(85);
        m.surfaces.push_back(points(n, [&](int j) { return num(p.XNS(i, j), 86); },
                                    [&](int j) { return num(p.YNS(i, j), 86); }, 86));
    }

    if (m.prob > 0) {
        for (int i = 1; i <= m.nsoil(); ++i)
            m.variations.push_back({typed(p.TSS(i)), num(p.CVC(i), 90), num(p.CVPHID(i), 90), num(p.CVG(i), 90),
                                    num(p.CC(i), 90)});
        m.cvsp = num(p.CVSP, 92);
        m.cvfs = num(p.CVFS, 92);
    }
    return m;
}

// The limits whose excess stops the reading of the data model: told by their own messages.
void failOnLimits(const Problem &p)
{
    const auto over = [](const InputValue &v, double limit) {
        const auto n = v.number();
        return n && *n > limit;
    };
    if (over(p.NBL, kMostLines))
        fail(ErrorCode::TooManyLines, messageNumber(std::llround(*p.NBL.number())));
    if (over(p.NRCZ, kMostZones))
        fail(ErrorCode::TooManyZones, messageNumber(std::llround(*p.NRCZ.number())));
    if (over(p.NFO, kMostForces))
        fail(ErrorCode::TooManyLoads, messageNumber(std::llround(*p.NFO.number())));
    if (over(p.NNS, kMostSurfaces))
        fail(ErrorCode::TooManySurfaces, messageNumber(std::llround(*p.NNS.number())));
    if (over(p.NPWT, kMostTablePoints))
        fail(ErrorCode::TooManyMainTablePoints, messageNumber(std::llround(*p.NPWT.number())));
}

} // namespace

ModelRead readModel(const std::string &bytes)
{
    ModelRead out;
    try {
        const size_t titleEnd = bytes.find_first_of("\r\n");
        if (std::string_view(bytes).substr(0, titleEnd).find(',') != std::string_view::npos)
            fail(ErrorCode::CommaInTitle);
        // One data model per thread, used again: its rows of points are made once, not for each read.
        thread_local const auto p = std::make_unique<Problem>();
        problemDefaults(*p);
        const ReadResult r = readDataFile(bytes, *p);
        if (r.version != FileVersion::Current)
            fail(ErrorCode::OldFile);
        if (!r.ok()) {
            failOnLimits(*p);
            // A word where a number stands is read as text and swallows the rest of its line, so the
            // reading stops further on: name the line of the first such value when there is one.
            const int stopped = labelAt(bytes, r.stoppedAt);
            try {
                convert(*p);
            } catch (const EngineError &e) {
                if (e.message.is(ErrorCode::IncompleteInput) && std::atoi(e.message.text.c_str() + e.message.text.rfind(' ') + 1) < stopped)
                    throw;
            } catch (const RunFault &) {
                // A count past its array, read just before the reading stopped on the items it counts.
            }
            if (r.crowded)
                crowdedLine(stopped, *r.crowded);
            badLine(stopped);
        }
        failOnLimits(*p);
        out.model = convert(*p);
    } catch (const EngineError &e) {
        out.refusal = e.message;
    }
    return out;
}

} // namespace zovek::engine

namespace zovek::engine {

std::optional<Message> checkModel(const Model &m)
{
    try {
        const Polyline &first = m.line(1), &ground = m.ground();
        if (!(first.back().x > first.front().x))
            fail(ErrorCode::XNotIncreasing);
        // Lines numbered from the top down put the ground line under line 1.
        for (const Point &p : ground)
            if (p.x >= first.front().x && p.x <= first.back().x &&
                p.y < std::min(polylineY(first, p.x, -1), polylineY(first, p.x, +1)) - 1e-9 * (1 + std::fabs(p.y)))
                fail(ErrorCode::LinesNumberedDownward);
        if (ground.front().y == ground.back().y)
            fail(ErrorCode::GroundEndsLevel);
        size_t points = 0;
        for (const Polyline &line : m.lines)
            points += line.size();
        if (points > 1200)
            fail(ErrorCode::TooManyLinePoints);
        size_t bottoms = 0;
        for (const Zone &z : m.zones)
            bottoms += z.lines.size();
        if (bottoms > 200)
            fail(ErrorCode::TooManyBottomLines);
        if (m.zones.empty() && m.nsrch != -1 && m.nns == 0)
            fail(ErrorCode::NoZones);
        if (m.nspg == 1) {
            if (m.mainTable.front().x > ground.front().x || m.mainTable.back().x < ground.back().x)
                fail(ErrorCode::MainTableShort);
            for (const SoilTable &t : m.soilTables)
                if (t.soil == m.snpwt && (t.points.front().x > ground.front().x || t.points.back().x < ground.back().x))
                    fail(ErrorCode::PiezometricLineShort);
        }
        for (const Force &f : m.forces)
            if (f.anc > 2 && f.sai == 0)
                fail(ErrorCode::AnchorWithoutInteraction);
        if (m.nns > 0 && m.mthd < 4 && m.single.x == 0 && m.single.y == 0)
            fail(ErrorCode::NoMomentCentre);
    } catch (const EngineError &e) {
        return e.message;
    }
    return std::nullopt;
}

std::optional<Message> methodWarning(const Model &m)
{
    if (m.mthd <= 2 && (m.nns > 0 || m.ssn > 0))
        return warningMessage(WarningCode::MethodUnsuitable);
    return std::nullopt;
}

int recommendedMethod(const Model &m) { return m.nns > 0 || m.ssn > 0 ? 4 : 2; }

std::optional<Message> notComputed(const Model &m)
{
    if (m.threed != 0)
        return notComputedMessage("THREE-DIMENSIONAL ANALYSIS (THREED = 1 OR 2)");
    return std::nullopt;
}

ModelRead readRunnableModel(const std::string &bytes)
{
    ModelRead r = readModel(bytes);
    if (!r.refusal)
        r.refusal = checkModel(r.model);
    if (!r.refusal)
        r.refusal = notComputed(r.model);
    return r;
}

} // namespace zovek::engine
