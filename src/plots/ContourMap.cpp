#include "plots/ContourMap.h"

#include "platform/core/Rounding.h"
#include "platform/core/RunError.h"
#include "plots/NumberFormat.h"
#include "platform/core/RunFault.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zovek {

double checkedDivide(double a, double b)
{
    if (b == 0)
        throw RunFault{a == 0 ? Overflow : DivisionByZero};
    const double q = a / b;
    if (!std::isfinite(q) || std::fabs(q) > FLT_MAX)
        throw RunFault{Overflow};
    return q;
}

int toInteger16(double v)
{
    const double r = roundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw RunFault{Overflow};
    return static_cast<int>(r);
}

void ContourMap::reset()
{
    X0 = 800, Y0 = 450;
    XS1 = XS2 = YS1 = YS2 = 0;
    Jc1 = Jc2 = Jr1 = Jr2 = xxMin = xxMax = yyMin = yyMax = 0;
    xMinPix = xMaxPix = yMinPix = ymaxPix = 0;
    DIX = DIY = DXGRID = DYGRID = 0;
    taken.clear();
    xLabels.clear();
    labelRoom = {};
    yLabels.clear();
}

bool TextBox::clearOf(const TextBox &o, double gap) const
{
    if (right <= left || o.right <= o.left)
        return true;  // a text of blanks shows nothing
    const double shared = std::min(bottom, o.bottom) - std::max(top, o.top);
    const double across = std::max(o.left - right, left - o.right);
    const bool oneLine = shared > std::min(bottom - top, o.bottom - o.top) / 2;
    return -shared >= kPixel || across >= (oneLine ? std::max(gap, kPixel) : kPixel);
}

TextBox letterBox(double x, double y, const std::string &text, double points)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t lead = first == std::string::npos ? text.size() : first;
    const size_t letters = first == std::string::npos ? 0 : text.find_last_not_of(' ') + 1 - first;
    const double left = x + Canvas::charWidthAt(points) * double(lead);
    return {left, y, left + Canvas::charWidthAt(points) * double(letters), y + Canvas::lineHeightAt(points)};
}

void ContourMap::QScreen(double outerWidth, double outerHeight)
{
    XS1 = 0;
    XS2 = static_cast<int>(roundHalfEven(outerWidth));
    YS1 = static_cast<int>(roundHalfEven(outerHeight));
    YS2 = 0;
}

void ContourMap::QPlotSetup(float jc1, float jc2, float jr1, float jr2, float xmin, float xmax, float ymin,
                            float ymax)
{
    Jc1 = jc1;
    Jc2 = jc2;
    Jr1 = jr1;
    Jr2 = jr2;
    xxMin = xmin;
    xxMax = xmax;
    yyMin = ymin;
    yyMax = ymax;
}

void ContourMap::QRtoI(float x, float y, float &dx, float &dy) const
{
    const float p = toSingle(checkedDivide(double(x) - xxMin, double(xxMax) - xxMin) * (double(Jc2) - Jc1) + Jc1);
    const float q = toSingle(checkedDivide(double(y) - yyMin, double(yyMax) - yyMin) * (double(Jr2) - Jr1) + Jr1);
    dx = toSingle(double(p) / 100.0 * (XS2 - XS1) + XS1 + X0);
    dy = toSingle(double(q) / 100.0 * (YS2 - YS1) + YS1 + Y0);
}

void ContourMap::QLine(float xs, float ys, float xe, float ye)
{
    float x1, y1, x2, y2;
    QRtoI(xs, ys, x1, y1);
    QRtoI(xe, ye, x2, y2);
    c.line(x1, y1, x2, y2, c.foreColour());
}

void ContourMap::QGTxt(const std::string &ch, int icolor, int jcol, int Jrow)
{
    c.setForeColour(icolor);
    c.setCurrent(double(jcol) + X0, double(Jrow) + Y0);
    c.print(ch, true);
    c.setForeColour(icolor);
}

void ContourMap::PaintPLG(const float *x, const float *y, int n, int colour)
{
    c.setForeColour(colour);
    for (int k = 1; k <= n - 1; ++k)
        QLine(x[k], y[k], x[k + 1], y[k + 1]);
    c.setForeColour(0);
}

void ContourMap::PaintRCT(float left, float right, float bottom, float top, int colour)
{
    c.setForeColour(colour);
    QLine(left, bottom, right, bottom);
    QLine(right, bottom, right, top);
    QLine(right, top, left, top);
    QLine(left, top, left, bottom);
    c.setForeColour(colour);
}

TextBox ContourMap::insideLabelRoom(const TextBox &b) const
{
    const TextBox &r = labelRoom;
    if (r.right <= r.left || r.bottom <= r.top)
        return b;
    auto shift = [](double low, double high, double roomLow, double roomHigh) {
        if (low < roomLow)
            return roomLow - low;
        return high > roomHigh ? std::max(roomLow - low, roomHigh - high) : 0.0;
    };
    const double dx = shift(b.left, b.right, r.left, r.right), dy = shift(b.top, b.bottom, r.top, r.bottom);
    return {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
}

bool ContourMap::isFree(const TextBox &b, double gap) const
{
    return std::all_of(taken.begin(), taken.end(), [&](const TextBox &t) { return b.clearOf(t, gap); });
}

void ContourMap::layOutAxisLabels(int NXGRID, int NYGRID, double points)
{
    const double blank = Canvas::charWidthAt(points);
    const auto n = static_cast<size_t>(std::max(NXGRID, 0));
    std::vector<AxisLabel> columns(n);
    std::vector<TextBox> boxes(n);
    for (size_t i = 0; i < n; ++i) {
        const float value = toSingle(double(xxMin) + double(i) * double(DXGRID));
        columns[i] = {generalNumberText(value) + " ", xMinPix + double(i) * double(DIX) - 250, double(Y0) + 6390};
        boxes[i] = letterBox(columns[i].x, columns[i].y, columns[i].text, points);
    }
    // The smallest step at which every labelled column's neighbour stays a blank away.
    auto apart = [&](size_t k) {
        for (size_t i = 0; i + k < n; i += k)
            if (!boxes[i].clearOf(boxes[i + k], blank))
                return false;
        return true;
    };
    size_t step = 1;
    while (step < n && !apart(step))
        ++step;
    xLabels.clear();
    const size_t before = taken.size();
    for (size_t i = 0; i < n; i += step)
        if (std::all_of(taken.begin(), taken.begin() + std::ptrdiff_t(before),
                        [&](const TextBox &t) { return boxes[i].clearOf(t, blank); })) {
            xLabels.push_back(columns[i]);
            taken.push_back(boxes[i]);
        }

    yLabels.clear();
    for (int i = 0; i <= NYGRID - 1; ++i) {
        const float value = toSingle(double(yyMax) - i * double(DYGRID));
        const AxisLabel row{generalNumberText(value) + " ", double(X0) + 900, yMinPix + i * double(DIY) - 120};
        const TextBox box = letterBox(row.x, row.y, row.text, points);
        if (isFree(box, blank)) {
            yLabels.push_back(row);
            taken.push_back(box);
        }
    }
}

void ContourMap::QXaxis(int NXGRID)
{
    for (int i = 0; i <= NXGRID - 1; ++i) {
        const double x = xMinPix + toInteger16(i * double(DIX));
        c.line(x, yMinPix + 100, x, yMinPix, c.foreColour());
        c.line(x, ymaxPix, x, ymaxPix - 100, c.foreColour());
    }
    for (const AxisLabel &l : xLabels) {
        c.setCurrent(l.x, l.y);
        c.print(l.text, true);
    }
}

void ContourMap::QYaxis(int NYGRID)
{
    const int n = NYGRID - 1;
    for (int i = 1; i < n; ++i) {
        const double y = yMinPix + i * double(DIY);
        c.line(xMinPix, y, xMinPix + 100, y, c.foreColour());
        c.line(xMaxPix - 100, y, xMaxPix, y, c.foreColour());
    }
    for (const AxisLabel &l : yLabels) {
        c.setCurrent(l.x, l.y);
        c.print(l.text, true);
    }
}

void setupContourWindow(ContourMap &m, const ContourCase &g, GridPositions &IX, GridPositions &IY)
{
    // A single column or row leaves the world window without width or height.
    if (g.NXGRID < 2 || g.NYGRID < 2)
        throw RunFault{Overflow};
    const auto nx = static_cast<size_t>(g.NXGRID), ny = static_cast<size_t>(g.NYGRID);
    m.QScreen(m.c.width(), m.c.height());
    m.QPlotSetup(15, 65, 20, 91, g.XGRID[1], g.XGRID[nx], g.YGRID[1], g.YGRID[ny]);
    IX.fill(0);
    IY.fill(0);
    for (size_t k = 1; k <= nx; ++k)
        for (size_t l = ny; l >= 1; --l)
            m.QRtoI(g.XGRID[k], g.YGRID[l], IX[k], IY[l]);
    m.xMinPix = toInteger16(IX[1]);
    m.xMaxPix = toInteger16(IX[nx]);
    m.yMinPix = toInteger16(IY[ny]);
    m.ymaxPix = toInteger16(IY[1]);
    m.DIX = toSingle(checkedDivide(m.xMaxPix - m.xMinPix, g.NXGRID - 1));
    m.DIY = toSingle(checkedDivide(m.ymaxPix - m.yMinPix, g.NYGRID - 1));
    m.DXGRID = toSingle(double(g.XGRID[2]) - g.XGRID[1]);
    m.DYGRID = toSingle(double(g.YGRID[2]) - g.YGRID[1]);
}

float FindMin(const float *group, int nst, int ng)
{
    float m = group[nst];
    for (int i = nst; i <= ng; ++i)
        if (group[i] < m)
            m = group[i];
    return m;
}

int FindNear(const ContourMap &m, const float *x, const float *y, int n, float *xn, float *yn)
{
    constexpr int kMax = ContourHeader::kLinePoints;
    if (n == 2 && y[1] == y[2]) {
        xn[1] = x[1] < m.xxMin ? m.xxMin : x[1];
        xn[2] = x[2] > m.xxMax ? m.xxMax : x[2];
        yn[1] = y[1];
        yn[2] = y[2];
        return 2;
    }
    int nn = 0;
    auto append = [&](double px, double py) {
        if (nn == kMax)
            return false;
        ++nn;
        xn[nn] = toSingle(px);
        yn[nn] = toSingle(py);
        return true;
    };
    // Where the line through points a and b meets x = edge, or the bottom when it meets it there.
    auto edgePoint = [&](int a, int b, float edge, double &px, double &py) {
        const double dx = double(x[b]) - x[a], dy = double(y[b]) - y[a];
        px = edge;
        py = y[a] + (edge - double(x[a])) * checkedDivide(dy, dx);
        if (py < m.yyMin) {
            py = m.yyMin;
            px = x[a] + (double(m.yyMin) - y[a]) * checkedDivide(dx, dy);
        }
    };
    for (int i = 1; i <= n; ++i) {
        if (y[i] < m.yyMin || y[i] > m.yyMax)
            continue;
        if (x[i] == m.xxMin || x[i] == m.xxMax) {
            if (!append(x[i], y[i]))
                break;
            continue;
        }
        if (!(x[i] > m.xxMin && x[i] < m.xxMax))
            continue;
        double px, py;
        if (nn == 0 && i > 1) {
            edgePoint(i - 1, i, m.xxMin, px, py);
            if (!append(px, py))
                break;
        }
        if (!append(x[i], y[i]))
            break;
        if (i < n && x[i + 1] > m.xxMax) {
            edgePoint(i, i + 1, m.xxMax, px, py);
            if (!append(px, py))
                break;
        }
    }
    return nn;
}

void drawSketch(ContourMap &m, const ContourHeader &h, const ContourCase &g)
{
    const auto nx = static_cast<size_t>(g.NXGRID), ny = static_cast<size_t>(g.NYGRID);
    const float YT = g.YGRID[ny];
    // Without a rock line the bottom comes from the ground line, or from the grid itself.
    const float lowest = h.NPRL > 0   ? FindMin(h.YRL.data(), 1, h.NPRL)
                         : h.NPGL > 0 ? FindMin(h.YGL.data(), 1, h.NPGL)
                                      : g.YGRID[1];
    const float YB = toSingle(double(lowest) - 5);
    const float H = toSingle(double(YT) - YB);
    float XL, XR;
    if (g.side() > 0) {
        XL = g.XGRID[1];
        XR = toSingle(double(XL) + H);
    } else {
        XR = g.XGRID[nx];
        XL = toSingle(double(XR) - H);
    }
    m.QPlotSetup(68, 91, 18, 53, XL, XR, YB, YT);

    ContourHeader::Line XN{}, YN{};
    int NN = FindNear(m, h.XGL.data(), h.YGL.data(), h.NPGL, XN.data(), YN.data());
    m.PaintPLG(XN.data(), YN.data(), NN, 2);
    XN.fill(0);
    YN.fill(0);
    NN = FindNear(m, h.XRL.data(), h.YRL.data(), h.NPRL, XN.data(), YN.data());
    m.PaintPLG(XN.data(), YN.data(), NN, 2);

    m.PaintRCT(XL, XR, YB, YT, 0);
    m.c.setDrawWidth(2);
    m.PaintRCT(g.XGRID[1], g.XGRID[nx], g.YGRID[1], g.YGRID[ny], 12);
    m.c.setDrawWidth(1);
    for (size_t l = 2; l + 1 <= ny; ++l)
        m.QLine(g.XGRID[1], g.YGRID[l], g.XGRID[nx], g.YGRID[l]);
    for (size_t k = 2; k + 1 <= nx; ++k)
        m.QLine(g.XGRID[k], g.YGRID[ny], g.XGRID[k], g.YGRID[1]);
}

void drawSketchWords(ContourMap &m, const ContourCase &g)
{
    static const char *const kWords[5] = {"Grid", "size", "and", "contour", "region"};
    const int x = g.side() > 0 ? 7400 : 8700;
    // The sketch's drawing y of grid row l, less the offset that QGTxt adds.
    auto rowY = [&](int l) {
        const double q = checkedDivide(double(g.YGRID[static_cast<size_t>(l)]) - m.yyMin, double(m.yyMax) - m.yyMin)
                             * (double(m.Jr2) - m.Jr1)
                         + m.Jr1;
        return toInteger16(q / 100.0 * (m.YS2 - m.YS1) + m.YS1);
    };
    const double line = m.c.lineHeight();
    int row = g.NYGRID;
    int y = 0;
    for (int i = 1; i <= 5 && g.NYGRID - i + 1 >= 1; ++i) {
        if (i == 1) {
            y = rowY(row--);
        } else {
            const double below = y + line;
            while (row >= 1 && rowY(row) < below)
                --row;
            y = row >= 1 ? rowY(row--) : toInteger16(std::ceil(below));
        }
        m.QGTxt(kWords[i - 1], 0, x, y);
    }
}

} // namespace zovek
