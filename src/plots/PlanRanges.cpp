#include "plots/PlanRanges.h"

#include "platform/core/Rounding.h"
#include "plots/NumberFormat.h"
#include "plots/PlotHelpers.h"

#include "platform/core/RunError.h"
#include "platform/core/RunFault.h"

#include <cmath>
#include <limits>

namespace zovek {

namespace {

double Int(double v) { return std::floor(v); }

double divisionSize(double g)
{
    if (g > 2000)
        return 500;
    if (g > 1000)
        return 200;
    if (g > 500)
        return 100;
    if (g > 100)
        return 50;
    if (g > 50)
        return 10;
    return 5;
}

} // namespace

PlanRanges proposePlanRanges(double XL, double XR, double HLFM, double HCL, double YMIN)
{
    PlanRanges r;
    r.YMIN = YMIN;
    const double LX = XR - XL;
    const double G = HLFM > 0.854 * LX ? 1.17 * HLFM : LX;
    double D = divisionSize(G);
    if (LX < HLFM) {
        r.LEGTOP = 0;
        r.XMIN = D * Int(XL / D);
        r.XMAX = D * Int((XL + LX / 0.68) / D) + D;
        r.YMAX = D * Int(0.6 * (r.XMAX - r.XMIN) / D) + D;
        if (r.YMAX < HLFM / 0.854) {
            r.YMAX = D * roundHalfEven(HLFM / D) + D;
            const double W = r.YMAX / 0.6;
            r.XMIN = D * Int(XL / D);
            r.XMAX = D * Int((XL + W) / D) + D;
            const double SHIFT = D * Int((0.68 * (r.XMAX - r.XMIN) - LX) / (2 * D));
            r.XMIN -= SHIFT;
            r.XMAX -= SHIFT;
        }
    } else {
        r.LEGTOP = 1;
        r.XMIN = D * Int(XL / D);
        r.XMAX = D * Int(XR / D) + D;
        r.YMAX = D * Int(0.6 * (r.XMAX - r.XMIN) / D) + D;
        if (r.YMAX < HLFM / 0.854) {
            r.YMAX = D * Int(1.17 * HLFM / D) + D;
            const double W = r.YMAX / 0.6;
            r.XMIN = D * Int(XL / D);
            r.XMAX = D * Int((XL + W) / D) + D;
            const double SHIFT = D * Int(((r.XMAX - r.XMIN) - LX) / (2 * D));
            r.XMIN -= SHIFT;
            r.XMAX -= SHIFT;
        }
    }
    r.Xdiv = (r.XMAX - r.XMIN) / D;
    r.Ydiv = r.YMAX / D;
    if (r.Xdiv <= 3) {
        r.Xdiv *= 2;
        r.Ydiv *= 2;
    }
    if (r.Xdiv >= 11) {
        if (r.Xdiv != 2 * Int(r.Xdiv / 2)) {
            if (r.XMAX - XR > r.XMIN - XL)
                r.XMAX -= D;
            else
                r.XMIN -= D;
        }
        r.Xdiv = Int(r.Xdiv / 2);
        D *= 2;
        r.YMAX = D * Int(r.YMAX / D);
        if (r.YMAX < HLFM)
            r.YMAX += D;
        r.Ydiv = (r.YMAX - r.YMIN) / D;
    }
    if (r.XMIN > XL) {
        r.XMIN -= D;
        r.Xdiv += 1;
    }
    if (r.YMAX < HLFM / 0.85) {
        r.YMAX += D;
        r.Ydiv += 1;
    }
    if (HCL == 1)
        r.YMAX = 2;
    r.DSTEP = D;
    return r;
}

std::string planAdvice(double XL, double XR, double HLFM)
{
    return "Default values are based on the following size of failure area:\r\n"
           "          Xmin= " + formatDigits(XL, "####0") + "     Xmax= " + formatDigits(XR, "####0")
        + "     Ymax= " + formatDigits(HLFM, "####0") + "\r\n"
        + "It is suggested that defaults be used unless the graph is not plotted in the scale you want.  ";
}

PlanRangeAnswers rangeQuestion(const PlanRanges &p)
{
    // A proposal too large for the dialog's 32-bit values overflows, as storing it would.
    return {toSingle(p.XMIN), toSingle(p.XMAX), toSingle(p.YMIN), toSingle(p.YMAX), toSingle(p.Xdiv),
            toSingle(p.Ydiv)};
}

std::string checkPlanAnswers(const PlanRangeAnswers &a)
{
    for (float v : {a.Xmin, a.Xmax, a.Ymin, a.Ymax, a.Xdiv, a.Ydiv})
        if (!std::isfinite(v))
            return "Every box must hold a number of ordinary size.";
    if (a.Xmax <= a.Xmin)
        return "Xmax must be larger than Xmin.";
    if (a.Ymax <= a.Ymin)
        return "Ymax must be larger than Ymin.";
    if (a.Xdiv > 100 || a.Ydiv > 100)
        return "X-Div and Y-Div must not be above 100.";
    return {};
}

PlanRanges takePlanAnswers(const PlanRanges &proposal, const PlanRangeAnswers &asked,
                           const PlanRangeAnswers &answered)
{
    PlanRanges r = proposal;
    if (answered.Xmin != asked.Xmin || answered.Xmax != asked.Xmax || answered.Ymax != asked.Ymax)
        r.LEGTOP = 1;
    r.XMIN = answered.Xmin;
    r.XMAX = answered.Xmax;
    r.YMAX = answered.Ymax;
    r.YMIN = answered.Ymin;
    r.Xdiv = answered.Xdiv;
    r.Ydiv = answered.Ydiv;
    return r;
}

} // namespace zovek
