#include "plots/ContourGrid.h"

#include "platform/RunError.h"
#include "platform/RunFault.h"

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

void XYZSet1(FineGrid &f, const ContourMap &m, const GridPositions &IX, const GridPositions &IY,
             const ContourCase &g, float &IXC, float &IYC)
{
    m.QRtoI(g.XCRIT, g.YCRIT, IXC, IYC);
    const int nx = g.NXGRID, ny = g.NYGRID;
    auto ix = [&](int k) { return IX[static_cast<size_t>(k)]; };
    auto iy = [&](int l) { return IY[static_cast<size_t>(l)]; };
    auto fs = [&](int k, int l) { return g.FSGRID[static_cast<size_t>(k)][static_cast<size_t>(l)]; };
    float XP[5] = {}, YP[5] = {}, ZP[5][5] = {};
    auto rx = [&] { return checkedDivide(double(XP[2]) - XP[1], double(XP[3]) - XP[1]); };
    auto ry = [&] { return checkedDivide(double(YP[2]) - YP[1], double(YP[3]) - YP[1]); };

    // The centre inside a cell: one cell, its edges cut at the centre.
    for (int k = 2; k <= nx; ++k) {
        if (!(ix(k - 1) < IXC && IXC < ix(k)))
            continue;
        for (int l = 2; l <= ny; ++l) {
            if (!(iy(l) < IYC && IYC < iy(l - 1)))
                continue;
            XP[1] = ix(k - 1), XP[2] = IXC, XP[3] = ix(k);
            YP[1] = iy(l - 1), YP[2] = IYC, YP[3] = iy(l);
            ZP[1][1] = fs(k - 1, l - 1), ZP[3][1] = fs(k, l - 1), ZP[1][3] = fs(k - 1, l), ZP[3][3] = fs(k, l);
            ZP[2][2] = g.FSMIN;
            ZP[2][1] = along(ZP[1][1], ZP[3][1], rx());
            ZP[2][3] = along(ZP[1][3], ZP[3][3], rx());
            ZP[1][2] = along(ZP[1][1], ZP[1][3], ry());
            ZP[3][2] = along(ZP[3][1], ZP[3][3], ry());
            XYZSet2(f, XP, YP, ZP, 3, 3);
        }
    }

    // The centre on a grid column, between two rows.
    for (int kc = 1; kc <= nx; ++kc) {
        if (ix(kc) != IXC)
            continue;
        int lc = 0;
        for (int l = 2; l <= ny; ++l)
            if (iy(l) < IYC && IYC < iy(l - 1))
                lc = l;
        if (lc == 0)
            continue;  // on a node in drawing terms: nothing to patch
        YP[1] = iy(lc - 1), YP[2] = IYC, YP[3] = iy(lc);
        if (kc >= 2 && kc < nx) {
            XP[1] = ix(kc - 1), XP[2] = IXC, XP[3] = ix(kc + 1);
            for (int k = 1; k <= 3; ++k) {
                ZP[k][1] = fs(kc - 2 + k, lc - 1);
                ZP[k][3] = fs(kc - 2 + k, lc);
            }
            ZP[2][2] = g.FSMIN;
            ZP[1][2] = along(ZP[1][1], ZP[1][3], ry());
            ZP[3][2] = along(ZP[3][1], ZP[3][3], ry());
            XYZSet2(f, XP, YP, ZP, 3, 3);
        } else if (kc == 1) {
            XP[1] = IXC, XP[2] = ix(2);
            ZP[1][1] = fs(1, lc - 1), ZP[2][1] = fs(2, lc - 1), ZP[1][3] = fs(1, lc), ZP[2][3] = fs(2, lc);
            ZP[1][2] = g.FSMIN;
            ZP[2][2] = along(ZP[2][1], ZP[2][3], ry());
            XYZSet2(f, XP, YP, ZP, 2, 3);
        } else {
            XP[1] = ix(nx - 1), XP[2] = IXC;
            ZP[1][1] = fs(nx - 1, lc - 1), ZP[2][1] = fs(nx, lc - 1), ZP[1][3] = fs(nx - 1, lc), ZP[2][3] = fs(nx, lc);
            ZP[2][2] = g.FSMIN;
            ZP[1][2] = along(ZP[1][1], ZP[1][3], ry());
            XYZSet2(f, XP, YP, ZP, 2, 3);
        }
    }

    // The centre on a grid row, between two columns.
    for (int lc = 1; lc <= ny; ++lc) {
        if (iy(lc) != IYC)
            continue;
        int kc = 0;
        for (int k = 2; k <= nx; ++k)
            if (ix(k - 1) < IXC && IXC < ix(k))
                kc = k;
        if (kc == 0)
            continue;
        XP[1] = ix(kc - 1), XP[2] = IXC, XP[3] = ix(kc);
        if (lc >= 2 && lc < ny) {
            YP[1] = iy(lc - 1), YP[2] = IYC, YP[3] = iy(lc + 1);
            for (int l = 1; l <= 3; ++l) {
                ZP[1][l] = fs(kc - 1, lc - 2 + l);
                ZP[3][l] = fs(kc, lc - 2 + l);
            }
            ZP[2][2] = g.FSMIN;
            ZP[2][1] = along(ZP[1][1], ZP[3][1], rx());
            ZP[2][3] = along(ZP[1][3], ZP[3][3], rx());
            XYZSet2(f, XP, YP, ZP, 3, 3);
        } else if (lc == 1) {
            YP[1] = IYC, YP[2] = iy(2);
            ZP[1][1] = fs(kc - 1, 1), ZP[3][1] = fs(kc, 1), ZP[1][2] = fs(kc - 1, 2), ZP[3][2] = fs(kc, 2);
            ZP[2][1] = g.FSMIN;
            ZP[2][2] = along(ZP[1][2], ZP[3][2], rx());
            XYZSet2(f, XP, YP, ZP, 3, 2);
        } else {
            YP[1] = iy(ny - 1), YP[2] = IYC;
            ZP[1][1] = fs(kc - 1, ny - 1), ZP[3][1] = fs(kc, ny - 1), ZP[1][2] = fs(kc - 1, ny), ZP[3][2] = fs(kc, ny);
            ZP[2][2] = g.FSMIN;
            ZP[2][1] = along(ZP[1][1], ZP[3][1], rx());
            XYZSet2(f, XP, YP, ZP, 3, 2);
        }
    }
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
