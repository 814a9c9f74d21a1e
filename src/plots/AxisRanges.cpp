#include "plots/AxisRanges.h"

#include "platform/core/RunError.h"
#include "platform/core/RunFault.h"
#include "plots/NumberFormat.h"
#include "plots/PlotHelpers.h"

#include <cmath>

namespace zovek {

namespace {

const char *const kCrlf = "\r\n";

double stepFor(double range, double secondLimit)
{
    if (range <= 50) return 5;
    if (range <= secondLimit) return 10;
    if (range <= 500) return 20;
    if (range <= 1000) return 50;
    if (range <= 2000) return 100;
    return 200;
}

// The remainder of whole numbers: XHI rounded (halves to even) into a 32-bit integer first.
double wholeRemainder(double v, double step)
{
    const double r = roundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw RunFault{Overflow};
    return std::fmod(r, std::nearbyint(step));
}

} // namespace

SectionExtents sectionExtents(const SectionData &d)
{
    SectionExtents e;
    e.YLO = e.YHI = d.YB[1][1];
    const int lines = static_cast<int>(std::min<long long>(loopCount(d.NBL), SectionData::kLines));
    for (int i = 1; i <= lines; ++i) {
        const int n = static_cast<int>(std::min<long long>(loopCount(d.NPBL[static_cast<size_t>(i)]), SectionData::kLinePoints));
        for (int j = 1; j <= n; ++j) {
            const double y = d.YB[static_cast<size_t>(j)][static_cast<size_t>(i)];
            if (y < e.YLO) e.YLO = y;
            if (y > e.YHI) e.YHI = y;
        }
    }
    const double D = d.UNIT == 0 ? 200 : 60;
    const size_t g = static_cast<size_t>(subscript(d.NBL, SectionData::kLines));
    const long long n = std::min<long long>(loopCount(d.NPBL[g]), SectionData::kLinePoints);
    // Points past the ground line's count are the array's zeros, as the file's numbering has it.
    const double x1 = d.XB[1][g], y1 = d.YB[1][g], x2 = d.XB[2][g], y2 = d.YB[2][g];
    e.XLO = (x1 < x2 - D && y1 == y2 && d.NSRCH != -1) ? x2 - D : x1;
    const size_t last = static_cast<size_t>(std::max<long long>(n, 0));
    const size_t before = last >= 1 ? last - 1 : 0;
    const double xn = d.XB[last][g], yn = d.YB[last][g], xm = d.XB[before][g], ym = d.YB[before][g];
    e.XHI = (xn > xm + D && yn == ym && d.NSRCH != -1) ? xm + D : xn;
    return e;
}

AxisState proposeAxes(const SectionExtents &e)
{
    checkedResult(e.XHI - e.XLO);
    checkedResult(e.YHI - e.YLO);
    AxisState a;
    double XRANGE = e.XHI - e.XLO;
    double DSTEP;
    if (e.YHI - e.YLO <= 0.63 * XRANGE) {
        DSTEP = stepFor(XRANGE, 200);
        a.XMIN = DSTEP * std::floor(e.XLO / DSTEP);
        if (wholeRemainder(e.XHI, DSTEP) != 0)
            a.XMAX = DSTEP * (std::floor(e.XHI / DSTEP) + 1);
        else
            a.XMAX = e.XHI;
        XRANGE = a.XMAX - a.XMIN;
        a.XDIV = XRANGE / DSTEP;
        if (a.XDIV <= 3)
            a.XDIV = 2 * a.XDIV;
        if (a.XDIV >= 11) {
            if (a.XDIV != 2 * std::floor(a.XDIV / 2)) {
                a.XMAX += DSTEP;
                a.XDIV += 1;
            }
            a.XDIV = std::floor(a.XDIV / 2);
            DSTEP = 2 * DSTEP;
        }
        a.YMIN = DSTEP * std::floor(e.YLO / DSTEP);
        a.YMAX = DSTEP * (std::floor((a.YMIN + 0.6 * XRANGE) / DSTEP) + 1);
        const double Y85 = a.YMIN + 0.85 * (a.YMAX - a.YMIN);
        if (e.YHI >= Y85) {
            a.YMAX += DSTEP;
        } else {
            const double SHIFT = DSTEP * std::floor(0.5 * (Y85 - e.YHI) / DSTEP);
            a.YMIN -= SHIFT;
            a.YMAX -= SHIFT;
        }
        a.YDIV = (a.YMAX - a.YMIN) / DSTEP;
    } else {
        double YR = (e.YHI - e.YLO) / 0.85;
        DSTEP = stepFor(YR, 100);
        a.YMIN = DSTEP * std::floor(e.YLO / DSTEP);
        a.YMAX = DSTEP * (std::floor((e.YLO + 1.18 * (e.YHI - e.YLO)) / DSTEP) + 1);
        YR = a.YMAX - a.YMIN;
        a.YDIV = YR / DSTEP;
        a.XMIN = DSTEP * std::floor(e.XLO / DSTEP);
        a.XMAX = DSTEP * (std::floor((a.XMIN + YR / 0.6) / DSTEP) + 1);
        const double SHIFT = DSTEP * std::floor(0.5 * (a.XMAX - e.XHI) / DSTEP);
        a.XMIN -= SHIFT;
        a.XMAX -= SHIFT;
        a.XDIV = (a.XMAX - a.XMIN) / DSTEP;
    }
    if (a.XDIV <= 3) {
        a.XDIV = 2 * a.XDIV;
        a.YDIV = 2 * a.YDIV;
    }
    if (a.XDIV >= 11) {
        if (a.XDIV != 2 * std::floor(a.XDIV / 2)) {
            a.XMAX += DSTEP;
            a.XDIV += 1;
        }
        DSTEP = 2 * DSTEP;
        a.XDIV = std::floor(a.XDIV / 2);
        a.YMIN = DSTEP * std::floor(a.YMIN / DSTEP);
        a.YMAX = DSTEP * std::floor(a.YMAX / DSTEP);
        a.YDIV = (a.YMAX - a.YMIN) / DSTEP;
    }
    // A step that overflowed leaves its mark on the results (a limit that is infinite or no
    // number at all): the rule then fails as its arithmetic would, rather than offer it.
    for (const double v : {a.XMIN, a.XMAX, a.YMIN, a.YMAX, a.XDIV, a.YDIV})
        checkedResult(v);
    return a;
}

std::string firstAdvice(const SectionExtents &e)
{
    return "The minimum and maximum x coordinates are:    Xmin= " + formatDigits(e.XLO, "####0")
           + "     Xmax= " + formatDigits(e.XHI, "####0") + kCrlf
           + "If no change is desired, simply click the 'OK' Button.  Otherwise, change Xmin "
             "directly or use the Tab key to move cursor to Xmax and change.";
}

std::string secondAdvice(const SectionExtents &e)
{
    return std::string("Default values are based on the following minimum and maximum coordinates:")
           + kCrlf + "       Xmin= " + formatDigits(e.XLO, "####0") + "     Xmax= "
           + formatDigits(e.XHI, "####0") + "     Ymin= " + formatDigits(e.YLO, "####0")
           + "     Ymax= " + formatDigits(e.YHI, "####0") + kCrlf;
}

} // namespace zovek
