#include "draw/Canvas.h"

#include <cmath>

namespace zovek {

void Canvas::clear()
{
    m_items.clear();
    m_cx = m_cy = 0;
    m_textRunOpen = false;
}

void Canvas::setCurrent(double x, double y)
{
    m_cx = x;
    m_cy = y;
    m_textRunOpen = false;
}

CanvasItem Canvas::styled(CanvasItem::Kind kind, int colour) const
{
    CanvasItem it;
    it.kind = kind;
    it.colour = colour;
    it.width = m_width_px;
    it.style = m_style;
    return it;
}

void Canvas::pset(double x, double y)
{
    CanvasItem it = styled(CanvasItem::Kind::Point, m_fore);
    it.x1 = x;
    it.y1 = y;
    m_items.push_back(it);
    setCurrent(x, y);
}

void Canvas::lineTo(double x, double y, int colour)
{
    line(m_cx, m_cy, x, y, colour);
}

void Canvas::line(double x1, double y1, double x2, double y2, int colour)
{
    CanvasItem it = styled(CanvasItem::Kind::Line, colour);
    it.x1 = x1;
    it.y1 = y1;
    it.x2 = x2;
    it.y2 = y2;
    m_items.push_back(it);
    setCurrent(x2, y2);
}

void Canvas::box(double x1, double y1, double x2, double y2, int colour)
{
    line(x1, y1, x2, y1, colour);
    line(x2, y1, x2, y2, colour);
    line(x2, y2, x1, y2, colour);
    line(x1, y2, x1, y1, colour);
    setCurrent(x2, y2);
}

void Canvas::circle(double x, double y, double r)
{
    CanvasItem it = styled(CanvasItem::Kind::Circle, m_fore);
    it.x1 = x;
    it.y1 = y;
    it.radius = r;
    it.filled = m_fillSolid;
    it.fillColour = m_fillColour;
    m_items.push_back(it);
    setCurrent(x, y);
}

std::string_view Canvas::visiblePart(std::string_view text) const
{
    // No face a plot is drawn in has a letter narrower than a quarter of the column the record
    // assumes, so no more characters than that can stand between here and the right edge.
    const double narrowest = charWidth() / 4;
    if (m_width <= 0 || !(narrowest > 0))
        return text;
    const double room = m_width - m_cx;
    if (!(room > 0))
        return {};
    const double most = std::ceil(room / narrowest) + 1;
    if (double(text.size()) <= most)
        return text;
    std::size_t characters = 0, cut = 0;
    for (; cut < text.size(); ++cut) {
        const bool starts = (static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80;
        if (starts && double(++characters) > most)
            break;
    }
    return text.substr(0, cut);
}

void Canvas::print(const std::string &text, bool lineEnd)
{
    const bool sameFont = m_textRunOpen && !m_items.empty() && m_items.back().colour == m_fore
                          && m_items.back().fontSize == m_fontSize;
    if (!text.empty()) {
        // A text runs on past the canvas's edge only in the record's cursor: what cannot show is
        // not kept, so a title of megabytes costs what a line across the plot costs.
        const std::string_view shown = visiblePart(text);
        if (sameFont) {
            m_items.back().text += shown;
        } else if (!shown.empty()) {
            CanvasItem it = styled(CanvasItem::Kind::Text, m_fore);
            it.x1 = m_cx;
            it.y1 = m_cy;
            it.fontName = m_fontName;
            it.fontSize = m_fontSize;
            it.bold = m_bold;
            it.text = shown;
            m_items.push_back(it);
        }
        m_cx += charWidth() * static_cast<double>(text.size());
        m_textRunOpen = sameFont || !shown.empty();
    }
    if (lineEnd) {
        m_cx = 0;
        m_cy += lineHeight();
        m_textRunOpen = false;
    }
}

} // namespace zovek
