#include "plots/ContourFile.h"

#include "platform/core/Rounding.h"
#include "platform/core/RunError.h"
#include "platform/core/RunFault.h"

#include <cfloat>
#include <cmath>

namespace zovek {

std::string contourFileName(const std::string &dataFile)
{
    // The same base name as the section file's, with the contour file's own ending.
    std::string base = sectionFileName(dataFile);
    base.resize(base.size() - 4);
    return base + ".CON";
}

int ContourReader::integer()
{
    const double r = roundHalfEven(m_items.number());
    if (!(r >= -32768.0 && r <= 32767.0))
        throw RunFault{Overflow};
    return static_cast<int>(r);
}

float ContourReader::single()
{
    const double v = m_items.number();
    if (std::fabs(v) > FLT_MAX)
        throw RunFault{Overflow};
    return static_cast<float>(v);
}

int ContourReader::count(int capacity)
{
    const int n = integer();
    if (n > capacity)
        throw RunFault{SubscriptOutOfRange};
    return n;
}

void ContourReader::readLine(int &n, ContourHeader::Line &x, ContourHeader::Line &y)
{
    n = count(ContourHeader::kLinePoints);
    for (int k = 1; k <= n; ++k) {
        x[static_cast<size_t>(k)] = single();
        y[static_cast<size_t>(k)] = single();
    }
}

void ContourReader::readHeader(ContourHeader &h)
{
    h = ContourHeader{};
    h.TITLE = m_items.text();
    h.NCASE = integer();
    h.NNS = integer();
    h.THREED = integer();
}

void ContourReader::readLines(ContourHeader &h)
{
    readLine(h.NPGL, h.XGL, h.YGL);
    readLine(h.NPRL, h.XRL, h.YRL);
    h.MTHD = integer();
    h.UNIT = integer();
}

bool ContourReader::readGridSize(ContourCase &c)
{
    c = ContourCase{};
    c.NYGRID = count(ContourCase::kGrid);
    c.NXGRID = count(ContourCase::kGrid);
    if (c.NYGRID < 0 || c.NXGRID < 0)
        throw RunFault{SubscriptOutOfRange};  // the last column or row has no slot
    return c.NYGRID != 0 || c.NXGRID != 0;
}

void ContourReader::readGrid(ContourCase &c)
{
    for (int k = 1; k <= c.NXGRID; ++k) {
        c.XGRID[static_cast<size_t>(k)] = single();
        // Columns must rise from left to right, or no cell of the grid could hold a point.
        if (k > 1 && !(c.XGRID[static_cast<size_t>(k)] > c.XGRID[static_cast<size_t>(k - 1)]))
            throw RunFault{SubscriptOutOfRange};
    }
    for (int l = c.NYGRID; l >= 1; --l) {
        c.YGRID[static_cast<size_t>(l)] = single();
        if (l < c.NYGRID && !(c.YGRID[static_cast<size_t>(l)] < c.YGRID[static_cast<size_t>(l + 1)]))
            throw RunFault{SubscriptOutOfRange};
    }
    for (int l = c.NYGRID; l >= 1; --l)
        for (int k = 1; k <= c.NXGRID; ++k)
            c.FSGRID[static_cast<size_t>(k)][static_cast<size_t>(l)] = single();
    c.XCRIT = single();
    c.YCRIT = single();
    c.FSMIN = single();
    c.SEIC = single();
    c.IDIR = single();
}

void ContourReader::readMethod(ContourCase &c)
{
    c.MTHD = integer();
}

} // namespace zovek
