#include "plots/ContourTrace.h"

#include "platform/core/Rounding.h"
#include "plots/NumberFormat.h"

#include <cmath>
#include <string>

namespace zovek {

void proposeLevels(ContourLevels &lv, float gridMax, float FSMIN)
{
    lv.FSMAX = gridMax;
    if (lv.FSMAX > 4.5f)
        lv.FSMAX = FSMIN < 2 ? toSingle(FSMIN * 2.25) : toSingle(2.0 * FSMIN);
    lv.CI = toSingle((double(lv.FSMAX) - FSMIN) / 18);
    lv.CI = toSingle(std::floor(double(lv.CI) / 0.05) * 0.05);
    if (lv.CI < 0.05)
        lv.CI = 0.05f;
    lv.L1 = toSingle(std::floor(double(FSMIN) / 0.1 + 1) * 0.1);
    if (lv.L1 < 0.1)
        lv.L1 = 0.1f;
}

void setLevels(ContourLevels &lv)
{
    lv.NCL = ContourLevels::kLevels;
    const std::string first = formatDigits(lv.L1, "0.00");
    const int labelled = !first.empty() && first.back() == '0' ? 1 : 0;  // odd levels, else even
    for (int k = 1; k <= lv.NCL; ++k) {
        const auto i = static_cast<size_t>(k);
        lv.SEGCNT[i] = 0;
        lv.CL[i] = toSingle((k - 1) * double(lv.CI) + lv.L1);
        lv.LABFLAG[i] = (k % 2 == labelled) ? 1 : 0;
    }
}

TextBox criticalMark(const ContourMap &m, float XCRIT, float YCRIT, float &IXC, float &IYC)
{
    m.QRtoI(XCRIT, YCRIT, IXC, IYC);
    return letterBox(double(IXC) - 100, double(IYC) - 180, "*", kMarkPoints);
}

namespace {

struct Pt
{
    float x, y;
};

} // namespace

void QCntou(ContourMap &m, const FineGrid &f, ContourLevels &lv, float XCRIT, float YCRIT, float &IXC, float &IYC)
{
    Canvas &c = m.c;
    const TextBox mark = criticalMark(m, XCRIT, YCRIT, IXC, IYC);
    c.setCurrent(mark.left, mark.top);
    c.setForeColour(12);
    c.setFontSize(kMarkPoints);
    c.print("*", true);
    c.setFontSize(10);
    const int step = static_cast<int>(roundHalfEven((f.NXR + f.NYR) / 3.0));
    c.setForeColour(0);

    auto segment = [&](int k, double level, Pt a, Pt b) {
        const auto i = static_cast<size_t>(k);
        if (lv.LABFLAG[i] != 1) {
            c.setDrawStyle(PenStyle::Dot);
            c.line(a.x, a.y, b.x, b.y, c.foreColour());
            return;
        }
        c.setDrawStyle(PenStyle::Solid);
        c.line(a.x, a.y, b.x, b.y, 9);
        const int n = ++lv.SEGCNT[i];
        if (n == 5 || (step > 0 && n % step == 0)) {
            const std::string label = formatDigits(level, "0.0");
            c.setFontName("MS Serif");
            c.setFontSize(7);
            const double x0 = roundHalfEven((double(a.x) + b.x) / 2) - 25.0 * double(label.size());
            const double y0 = roundHalfEven((double(a.y) + b.y) / 2) - 75;
            // A label that would cross the frame is moved inside it. One that would run into a
            // text already placed is left out; its line keeps the others.
            const TextBox at = letterBox(x0, y0, label, c.fontSize());
            const TextBox box = m.insideLabelRoom(at);
            const double x = x0 + box.left - at.left, y = y0 + box.top - at.top;
            if (m.isFree(box, c.charWidth())) {
                c.setCurrent(x, y);
                c.print(label, true);
                m.taken.push_back(box);
            }
            c.setFontName("Courier New");
            c.setFontSize(10);
        }
    };

    for (int I = 1; I <= f.NXR - 1; ++I) {
        const float xl = f.XX[static_cast<size_t>(I)], xr = f.XX[static_cast<size_t>(I + 1)];
        for (int J = 1; J <= f.NYR - 1; ++J) {
            const float yb = f.YY[static_cast<size_t>(J)], yt = f.YY[static_cast<size_t>(J + 1)];
            // Corners 1 to 4: lower left, lower right, upper right, upper left.
            const Pt p[4] = {{xl, yb}, {xr, yb}, {xr, yt}, {xl, yt}};
            const float z[4] = {f.z(I, J), f.z(I + 1, J), f.z(I + 1, J + 1), f.z(I, J + 1)};
            float zmin = z[0], zmax = z[0];
            for (float v : z) {
                zmin = v < zmin ? v : zmin;
                zmax = v > zmax ? v : zmax;
            }
            for (int k = 1; k <= lv.NCL; ++k) {
                const float C = lv.CL[static_cast<size_t>(k)];
                if (!(zmax >= C) || C > lv.FSMAX)
                    break;
                if (zmin > C)
                    continue;  // every corner above the level: no edge reaches it
                Pt cross[4];
                int n = 0;
                for (int e = 0; e < 4; ++e) {
                    const int s = e, t = (e + 1) % 4;
                    const float z1 = z[s], z2 = z[t];
                    if ((z1 >= C && z2 <= C) || (z1 <= C && z2 >= C)) {
                        const double r = z2 == z1 ? 0.0 : (double(C) - z1) / (double(z2) - z1);
                        cross[n++] = {static_cast<float>(p[s].x + r * (double(p[t].x) - p[s].x)),
                                      static_cast<float>(p[s].y + r * (double(p[t].y) - p[s].y))};
                    }
                }
                const bool saddle = n == 4
                                    && ((z[0] > C && z[2] > C && z[1] < C && z[3] < C)
                                        || (z[0] < C && z[2] < C && z[1] > C && z[3] > C));
                if (saddle) {
                    // The cell's mean decides which opposite corners the level joins: when it
                    // lies on the side of corners 1 and 3, the lines cut off corners 2 and 4.
                    const double mean = (double(z[0]) + z[1] + z[2] + z[3]) / 4;
                    if ((mean >= C) == (z[0] > C)) {
                        segment(k, C, cross[0], cross[1]);
                        segment(k, C, cross[2], cross[3]);
                    } else {
                        segment(k, C, cross[1], cross[2]);
                        segment(k, C, cross[3], cross[0]);
                    }
                    continue;
                }
                for (int s = 1; s < n; ++s)
                    segment(k, C, cross[s - 1], cross[s]);
            }
        }
    }
}

} // namespace zovek
