#pragma once

#include "draw/Canvas.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace zovek::testing {

using Pt = std::pair<double, double>;
using Path = std::vector<Pt>;

// The polylines of one colour and width in a recorded drawing: a put-down point or a line
// that does not continue the previous one starts a new polyline; zero-length pieces vanish.
inline std::vector<Path> polylines(const Canvas &c, int colour, int width = -1)
{
    std::vector<Path> out;
    bool open = false;
    for (const CanvasItem &it : c.items()) {
        if (it.kind == CanvasItem::Kind::Point) {
            out.push_back({{it.x1, it.y1}});
            open = true;
            continue;
        }
        if (it.kind != CanvasItem::Kind::Line)
            continue;
        if (it.colour != colour || (width >= 0 && it.width != width)) {
            open = false;
            continue;
        }
        const Pt a{it.x1, it.y1}, b{it.x2, it.y2};
        if (!open || out.back().back() != a)
            out.push_back({a});
        if (out.back().back() != b)
            out.back().push_back(b);
        open = true;
    }
    std::vector<Path> kept;
    for (auto &p : out)
        if (p.size() > 1)
            kept.push_back(std::move(p));
    return kept;
}

inline std::vector<const CanvasItem *> itemsOf(const Canvas &c, CanvasItem::Kind kind)
{
    std::vector<const CanvasItem *> out;
    for (const CanvasItem &it : c.items())
        if (it.kind == kind)
            out.push_back(&it);
    return out;
}

inline const CanvasItem *textAt(const Canvas &c, double x, double y)
{
    for (const CanvasItem &it : c.items())
        if (it.kind == CanvasItem::Kind::Text && it.x1 == x && it.y1 == y)
            return &it;
    return nullptr;
}

// The text that starts at (x, y), or "<none>".
inline std::string textIn(const Canvas &c, double x, double y)
{
    const CanvasItem *t = textAt(c, x, y);
    return t ? t->text : std::string("<none>");
}

inline bool hasText(const Canvas &c, const std::string &text)
{
    for (const CanvasItem &it : c.items())
        if (it.kind == CanvasItem::Kind::Text && it.text == text)
            return true;
    return false;
}

} // namespace zovek::testing
