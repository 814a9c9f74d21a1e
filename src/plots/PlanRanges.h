#pragma once

#include <string>

namespace zovek {

// The plan view's axis limits, division counts and legend place.
struct PlanRanges
{
    double XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0, Xdiv = 0, Ydiv = 0;
    double DSTEP = 0;
    int LEGTOP = 0;  // 0: legend column at the right; 1: three lines at the top left
};

// The proposal from the mass's x extent XL..XR, its half length HLFM and HCL; YMIN is kept.
PlanRanges proposePlanRanges(double XL, double XR, double HLFM, double HCL, double YMIN);

// The advice text shown above the range boxes.
std::string planAdvice(double XL, double XR, double HLFM);

// The six values of the range dialog, as its boxes hold them.
struct PlanRangeAnswers
{
    float Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0, Xdiv = 0, Ydiv = 0;
};

// The values handed to the dialog; RunFault 6 for one beyond the 32-bit range.
PlanRangeAnswers rangeQuestion(const PlanRanges &proposal);

// Empty when the answers can be drawn; otherwise the message that asks for a correction.
std::string checkPlanAnswers(const PlanRangeAnswers &a);

// The ranges drawn from the answers: any change of Xmin, Xmax or Ymax moves the legend to
// the top.
PlanRanges takePlanAnswers(const PlanRanges &proposal, const PlanRangeAnswers &asked,
                           const PlanRangeAnswers &answered);

} // namespace zovek
