#include "platform/core/SheetLayout.h"

#include <algorithm>
#include <limits>

namespace zovek {

namespace {

// The lines' heights as the layout reckons with them, at the size asked for: the distance of
// each baseline from the first at the fonts' spacing, and what must stay inside the area above
// and below it. The first line keeps its ascent above it and the last its descent below it, as
// a printed page's edges do.
class Page
{
public:
    Page(const std::vector<SheetLine> &lines, double height) : m_lines(lines), m_room(height - 1)
    {
        double at = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                at += lines[i - 1].descent + lines[i].ascent;
            m_at.push_back(at);
            const SheetLine &l = lines[i];
            m_above.push_back(std::max(i == 0 ? l.ascent : 0.0, l.inked ? l.inkAbove : 0.0));
            m_below.push_back(std::max(i + 1 == lines.size() ? l.descent : 0.0, l.inked ? l.inkBelow : 0.0));
        }
    }

    // The first baseline for fonts at `scale` and steps at `step` of the fonts' spacing, where
    // the ink above every line stays inside the area.
    double first(double scale, double step) const
    {
        double top = 0;
        for (std::size_t i = 0; i < m_at.size(); ++i)
            top = std::max(top, scale * (m_above[i] - step * m_at[i]));
        return top;
    }

    bool fits(double scale, double step) const
    {
        double foot = 0;
        for (std::size_t i = 0; i < m_at.size(); ++i)
            foot = std::max(foot, scale * (step * m_at[i] + m_below[i]));
        return first(scale, step) + foot <= m_room;
    }

    // The shortest step, as a part of the fonts' spacing, that keeps a unit between inks; never
    // more than the spacing itself.
    double closest(double scale) const
    {
        double least = 0;
        std::size_t inked = std::numeric_limits<std::size_t>::max();
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (!m_lines[i].inked)
                continue;
            if (inked != std::numeric_limits<std::size_t>::max()) {
                const double apart = scale * (m_at[i] - m_at[inked]);
                if (apart > 0)
                    least = std::max(least, (scale * (m_lines[inked].inkBelow + m_lines[i].inkAbove) + 1) / apart);
            }
            inked = i;
        }
        return std::min(least, 1.0);
    }

    SheetPlacement onOneSheet(double scale, double step) const
    {
        SheetPlacement p;
        p.fontScale = scale;
        const double top = first(scale, step);
        for (double at : m_at)
            p.baselines.push_back(top + scale * step * at);
        p.sheets.assign(m_at.size(), 0);
        return p;
    }

    // At the fonts' spacing, a sheet after another as each fills.
    SheetPlacement spilled(double scale) const
    {
        SheetPlacement p;
        p.fontScale = scale;
        int sheet = 0;
        double baseline = 0;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const SheetLine &l = m_lines[i];
            const double head = scale * std::max(l.ascent, l.inked ? l.inkAbove : 0.0);
            const double foot = scale * std::max(l.descent, l.inked ? l.inkBelow : 0.0);
            const bool opens = i == 0 || baseline + scale * (m_lines[i - 1].descent + l.ascent) + foot > m_room;
            if (opens && i > 0)
                ++sheet;
            baseline = opens ? head : baseline + scale * (m_lines[i - 1].descent + l.ascent);
            p.baselines.push_back(baseline);
            p.sheets.push_back(sheet);
        }
        return p;
    }

private:
    const std::vector<SheetLine> &m_lines;
    double m_room;
    std::vector<double> m_at, m_above, m_below;
};

// The largest value in [low, high] for which `fits` holds, given that it holds at low and not
// at high; halving the interval to well below a device unit's effect.
template <class Fits> double largest(double low, double high, Fits fits)
{
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

} // namespace

SheetPlacement placeOnSheet(const std::vector<SheetLine> &lines, double height, double leastScale)
{
    const Page page(lines, height);
    if (lines.empty() || page.fits(1, 1))
        return page.onOneSheet(1, 1);
    const auto fitsAt = [&](double scale) { return page.fits(scale, page.closest(scale)); };
    leastScale = leastScale > 0 ? std::min(leastScale, 1.0) : 1.0;
    if (!fitsAt(leastScale))
        return page.spilled(leastScale);
    const double scale = fitsAt(1) ? 1 : largest(leastScale, 1, fitsAt);
    const double step = largest(page.closest(scale), 1, [&](double s) { return page.fits(scale, s); });
    return page.onOneSheet(scale, step);
}

} // namespace zovek
