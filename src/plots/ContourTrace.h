#pragma once

#include "plots/ContourGrid.h"
#include "plots/ContourMap.h"

#include <array>

namespace zovek {

// The contour levels of one case: the upper limit, the interval, the first level, the levels
// themselves, which of them carry labels, and how many segments each labelled one has drawn.
struct ContourLevels
{
    static constexpr int kLevels = 19;
    float FSMAX = 0, CI = 0, L1 = 0;
    int NCL = kLevels;
    std::array<float, kLevels + 2> CL{};
    std::array<int, kLevels + 2> LABFLAG{}, SEGCNT{};
};

// The upper limit, the proposed interval and the first level from the grid's largest value
// and the case's minimum factor of safety.
void proposeLevels(ContourLevels &lv, float gridMax, float FSMIN);
// The 19 levels from L1 in steps of CI, every other one labelled; segment counts start at 0.
void setLevels(ContourLevels &lv);

// The critical centre's drawing position, and the box of the asterisk that marks it.
constexpr double kMarkPoints = 20;
TextBox criticalMark(const ContourMap &m, float XCRIT, float YCRIT, float &IXC, float &IYC);

// Marks the critical centre and traces every level over the fine grid cell by cell: labelled
// levels solid light blue with their values written along them, the others dotted black. A
// label that would run into a text the map has taken (one written before, or the axis labels
// laid out before the tracing) is left out.
void QCntou(ContourMap &m, const FineGrid &f, ContourLevels &lv, float XCRIT, float YCRIT, float &IXC, float &IYC);

} // namespace zovek
