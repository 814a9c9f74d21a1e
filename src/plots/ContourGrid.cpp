#include "plots/ContourGrid.h"

#include "platform/core/RunError.h"
#include "platform/core/RunFault.h"

#include <algorithm>

namespace zovek {

namespace {

bool marked(float v) { return v == ContourCase::kMissing; }

// Continues the line through B and A when the values rise toward the marked node, and mirrors
// about A when they fall, so that the edge never goes below A.
float extend(float A, float B)
{
    return B <= A ? toSingle(2.0 * A - B) : B;
}

// The bilinear value at (x, y) in the cell X1..X2, Y1..Y2 with its four corner values.
float bilinear(double x, double y, double X1, double X2, double Y1, double Y2, float z11, float z21, float z12,
               float z22)
{
    const float rx = toSingle(checkedDivide(1.0, X2 - X1));
    const float ry = toSingle(checkedDivide(1.0, Y2 - Y1));
    const float d = toSingle(double(rx) * ry);
    const float w11 = toSingle((X2 - x) * (Y2 - y) * d);
    const float w21 = toSingle((x - X1) * (Y2 - y) * d);
    const float w12 = toSingle((X2 - x) * (y - Y1) * d);
    const float w22 = toSingle((x - X1) * (y - Y1) * d);
    return toSingle(double(w11) * z11 + double(w21) * z21 + double(w12) * z12 + double(w22) * z22);
}

float along(float from, float to, double ratio)
{
    return toSingle(from + ratio * (double(to) - from));
}

} // namespace

void repairMarkedNodes(ContourCase &g)
{
    const int nx = g.NXGRID, ny = g.NYGRID;
    auto at = [&](int k, int l) -> float & { return g.FSGRID[static_cast<size_t>(k)][static_cast<size_t>(l)]; };
    const bool col3 = nx >= 3;  // the left and right passes reach two columns in

    for (int l = 1; l <= ny; ++l) {
        if (marked(at(1, l)) && col3)
            at(1, l) = marked(at(2, l)) ? at(3, l) : extend(at(2, l), at(3, l));
    }
    for (int l = 1; l <= ny; ++l) {
        if (marked(at(2, l)) && col3)
            at(2, l) = toSingle((double(at(1, l)) + at(3, l)) * 0.5);
    }
    for (int l = 1; l <= ny; ++l) {
        if (!col3)
            break;
        if (marked(at(nx, l)))
            at(nx, l) = marked(at(nx - 1, l)) ? at(nx - 2, l) : extend(at(nx - 1, l), at(nx - 2, l));
        if (marked(at(nx - 1, l)))
            at(nx - 1, l) = toSingle((double(at(nx - 2, l)) + at(nx, l)) * 0.5);
    }
    for (int k = 2; k <= nx; ++k) {
        for (int l = 1; l <= 2; ++l) {
            if (!marked(at(k, l)) || l + 2 > ny)
                continue;
            at(k, l) = marked(at(k, l + 1)) ? at(k, l + 2) : extend(at(k, l + 1), at(k, l + 2));
        }
    }
}

void XYZSet(FineGrid &f, const GridPositions &IX, const GridPositions &IY, ContourCase &g)
{
    repairMarkedNodes(g);
    const int nx = g.NXGRID, ny = g.NYGRID;
    const int NXR = f.NXR, NYR = f.NYR;
    const double x0 = IX[1], xw = double(IX[static_cast<size_t>(nx)]) - x0;
    const double y0 = IY[1], yh = double(IY[static_cast<size_t>(ny)]) - y0;
    for (int i = 1; i <= NXR; ++i)
        f.XX[static_cast<size_t>(i)] = toSingle(x0 + checkedDivide(xw * (i - 1), NXR - 1));
    for (int j = 1; j <= NYR; ++j)
        f.YY[static_cast<size_t>(j)] = toSingle(y0 + checkedDivide(yh * (j - 1), NYR - 1));

    // The row cell of each fine row depends on the row alone; a row that finds no cell keeps the
    // previous point's, which for the first row of a later column is the last row's.
    struct Cell
    {
        double lo = 0, hi = 0;
        int n = 0;
    };
    auto rowCell = [&](double y, Cell prev) {
        for (int l = 2; l <= ny; ++l)
            if (IY[static_cast<size_t>(l)] <= y && y <= IY[static_cast<size_t>(l - 1)])
                prev = Cell{IY[static_cast<size_t>(l - 1)], IY[static_cast<size_t>(l)], l};
        return prev;
    };
    std::vector<Cell> firstColumnRows(static_cast<size_t>(NYR) + 1), laterRows(static_cast<size_t>(NYR) + 1);
    Cell carry;
    for (int pass = 0; pass < 2; ++pass) {
        auto &rows = pass == 0 ? firstColumnRows : laterRows;
        for (int j = 1; j <= NYR; ++j)
            rows[static_cast<size_t>(j)] = carry = rowCell(f.YY[static_cast<size_t>(j)], carry);
    }

    Cell col;
    for (int i = 1; i <= NXR; ++i) {
        const double x = f.XX[static_cast<size_t>(i)];
        for (int k = 2; k <= nx; ++k)
            if (IX[static_cast<size_t>(k - 1)] <= x && x <= IX[static_cast<size_t>(k)])
                col = Cell{IX[static_cast<size_t>(k - 1)], IX[static_cast<size_t>(k)], k};
        const auto &rows = i == 1 ? firstColumnRows : laterRows;
        for (int j = 1; j <= NYR; ++j) {
            const Cell &row = rows[static_cast<size_t>(j)];
            // A point before any cell was found would read outside the grid.
            if (col.n < 2 || row.n < 2)
                throw RunFault{SubscriptOutOfRange};
            const auto &left = g.FSGRID[static_cast<size_t>(col.n - 1)];
            const auto &right = g.FSGRID[static_cast<size_t>(col.n)];
            const auto lo = static_cast<size_t>(row.n - 1), hi = static_cast<size_t>(row.n);
            f.z(i, j) = bilinear(x, f.YY[static_cast<size_t>(j)], col.lo, col.hi, row.lo, row.hi, left[lo],
                                 right[lo], left[hi], right[hi]);
        }
    }
}

bool needsPatch(const ContourCase &g)
{
    bool onColumn = false, onRow = false;
    for (int k = 1; k <= g.NXGRID; ++k)
        onColumn = onColumn || g.XCRIT == g.XGRID[static_cast<size_t>(k)];
    for (int l = 1; l <= g.NYGRID; ++l)
        onRow = onRow || g.YCRIT == g.YGRID[static_cast<size_t>(l)];
    if (onColumn && onRow)
        return false;
    return g.XGRID[1] <= g.XCRIT && g.XCRIT <= g.XGRID[static_cast<size_t>(g.NXGRID)] && g.YGRID[1] <= g.YCRIT
           && g.YCRIT <= g.YGRID[static_cast<size_t>(g.NYGRID)];
}

namespace {

// The patch tables, 1-based: the drawing x of its columns, the drawing y of its rows, and its
// values by column and row.
struct Patch
{
    float XP[5] = {}, YP[5] = {}, ZP[5][5] = {};
};

// The centre inside a cell: the cell's edges are cut at the centre, the four cut points take
// the values along the edges, and the centre takes FSMIN.
void patchInCell(FineGrid &f, const GridPositions &IX, const GridPositions &IY, const ContourCase &g, float IXC,
                 float IYC)
{
    auto ix = [&](int k) { return IX[static_cast<size_t>(k)]; };
    auto iy = [&](int l) { return IY[static_cast<size_t>(l)]; };
    auto fs = [&](int k, int l) { return g.FSGRID[static_cast<size_t>(k)][static_cast<size_t>(l)]; };
    for (int k = 2; k <= g.NXGRID; ++k) {
        if (!(ix(k - 1) < IXC && IXC < ix(k)))
            continue;
        for (int l = 2; l <= g.NYGRID; ++l) {
            if (!(iy(l) < IYC && IYC < iy(l - 1)))
                continue;
            Patch p;
            auto &[XP, YP, ZP] = p;
            XP[1] = ix(k - 1), XP[2] = IXC, XP[3] = ix(k);
            YP[1] = iy(l - 1), YP[2] = IYC, YP[3] = iy(l);
            ZP[1][1] = fs(k - 1, l - 1), ZP[3][1] = fs(k, l - 1), ZP[1][3] = fs(k - 1, l), ZP[3][3] = fs(k, l);
            ZP[2][2] = g.FSMIN;
            const double rx = checkedDivide(double(XP[2]) - XP[1], double(XP[3]) - XP[1]);
            const double ry = checkedDivide(double(YP[2]) - YP[1], double(YP[3]) - YP[1]);
            ZP[2][1] = along(ZP[1][1], ZP[3][1], rx);
            ZP[2][3] = along(ZP[1][3], ZP[3][3], rx);
            ZP[1][2] = along(ZP[1][1], ZP[1][3], ry);
            ZP[3][2] = along(ZP[3][1], ZP[3][3], ry);
            XYZSet2(f, XP, YP, ZP, 3, 3);
        }
    }
}

// The grid seen from a centre that lies on one of its lines: `on` is the axis of that line
// (x for a grid column, y for a grid row), `across` the other. Drawing x rises with the
// column and drawing y falls with the row.
struct LineView
{
    bool onRow;
    const GridPositions &IX, &IY;
    const ContourCase &g;
    float IXC, IYC;

    int onCount() const { return onRow ? g.NYGRID : g.NXGRID; }
    int acrossCount() const { return onRow ? g.NXGRID : g.NYGRID; }
    float onPos(int i) const { return (onRow ? IY : IX)[static_cast<size_t>(i)]; }
    float acrossPos(int i) const { return (onRow ? IX : IY)[static_cast<size_t>(i)]; }
    float onCentre() const { return onRow ? IYC : IXC; }
    float acrossCentre() const { return onRow ? IXC : IYC; }
    // Whether the centre lies strictly between across lines i - 1 and i.
    bool acrossBetween(int i) const
    {
        const float s = onRow ? 1.0f : -1.0f, c = s * acrossCentre();
        return s * acrossPos(i - 1) < c && c < s * acrossPos(i);
    }
    float fs(int on, int across) const
    {
        const auto a = static_cast<size_t>(on), b = static_cast<size_t>(across);
        return onRow ? g.FSGRID[b][a] : g.FSGRID[a][b];
    }
    float *onTable(Patch &p) const { return onRow ? p.YP : p.XP; }
    float *acrossTable(Patch &p) const { return onRow ? p.XP : p.YP; }
    float &z(Patch &p, int on, int across) const { return onRow ? p.ZP[across][on] : p.ZP[on][across]; }
};

// The centre on a grid line between two lines across it: the patch takes the centre's line and
// its neighbours inside the grid (one on each side, or the one inside at a border), each cut
// where the centre crosses it; the centre's own cut takes FSMIN, the others the value along it.
void patchOnLine(FineGrid &f, const LineView &v)
{
    for (int a = 1; a <= v.onCount(); ++a) {
        if (v.onPos(a) != v.onCentre())
            continue;
        int b = 0;
        for (int i = 2; i <= v.acrossCount(); ++i)
            if (v.acrossBetween(i))
                b = i;
        if (b == 0)
            continue;  // on a node in drawing terms: nothing to patch
        Patch p;
        float *across = v.acrossTable(p);
        across[1] = v.acrossPos(b - 1), across[2] = v.acrossCentre(), across[3] = v.acrossPos(b);
        const double r = checkedDivide(double(across[2]) - across[1], double(across[3]) - across[1]);
        const int first = std::max(1, a - 1), last = std::min(v.onCount(), a + 1);
        for (int line = first; line <= last; ++line) {
            const int i = line - first + 1;
            v.onTable(p)[i] = line == a ? v.onCentre() : v.onPos(line);
            v.z(p, i, 1) = v.fs(line, b - 1);
            v.z(p, i, 3) = v.fs(line, b);
            v.z(p, i, 2) = line == a ? v.g.FSMIN : along(v.z(p, i, 1), v.z(p, i, 3), r);
        }
        const int n = last - first + 1;
        XYZSet2(f, p.XP, p.YP, p.ZP, v.onRow ? 3 : n, v.onRow ? n : 3);
    }
}

} // namespace

void XYZSet1(FineGrid &f, const ContourMap &m, const GridPositions &IX, const GridPositions &IY,
             const ContourCase &g, float &IXC, float &IYC)
{
    m.QRtoI(g.XCRIT, g.YCRIT, IXC, IYC);
    patchInCell(f, IX, IY, g, IXC, IYC);
    patchOnLine(f, LineView{false, IX, IY, g, IXC, IYC});  // on a grid column, between rows
    patchOnLine(f, LineView{true, IX, IY, g, IXC, IYC});   // on a grid row, between columns
}

void XYZSet2(FineGrid &f, const float *XP, const float *YP, const float ZP[5][5], int nx, int ny)
{
    for (int i = 1; i <= f.NXR; ++i) {
        const double x = f.XX[static_cast<size_t>(i)];
        for (int k = 2; k <= nx; ++k) {
            if (!(XP[k - 1] <= x && x <= XP[k]))
                continue;
            for (int j = 1; j <= f.NYR; ++j) {
                const double y = f.YY[static_cast<size_t>(j)];
                for (int l = 2; l <= ny; ++l) {
                    if (YP[l] <= y && y <= YP[l - 1])
                        f.z(i, j) = bilinear(x, y, XP[k - 1], XP[k], YP[l - 1], YP[l], ZP[k - 1][l - 1], ZP[k][l - 1],
                                             ZP[k - 1][l], ZP[k][l]);
                }
            }
        }
    }
}

float FindMax2(const ContourCase &g)
{
    float m = g.FSGRID[1][1];
    for (int k = 1; k <= g.NXGRID; ++k)
        for (int l = 1; l <= g.NYGRID; ++l)
            if (g.FSGRID[static_cast<size_t>(k)][static_cast<size_t>(l)] > m)
                m = g.FSGRID[static_cast<size_t>(k)][static_cast<size_t>(l)];
    return m;
}

} // namespace zovek
