#include "draw/Canvas.h"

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

void Canvas::print(const std::string &text, bool lineEnd)
{
    const bool sameFont = m_textRunOpen && !m_items.empty() && m_items.back().colour == m_fore
                          && m_items.back().fontSize == m_fontSize;
    if (!text.empty()) {
        if (sameFont) {
            m_items.back().text += text;
        } else {
            CanvasItem it = styled(CanvasItem::Kind::Text, m_fore);
            it.x1 = m_cx;
            it.y1 = m_cy;
            it.fontName = m_fontName;
            it.fontSize = m_fontSize;
            it.bold = m_bold;
            it.text = text;
            m_items.push_back(it);
        }
        m_cx += charWidth() * static_cast<double>(text.size());
        m_textRunOpen = true;
    }
    if (lineEnd) {
        m_cx = 0;
        m_cy += lineHeight();
        m_textRunOpen = false;
    }
}

} // namespace zovek
