#pragma once

// The baseline of the plot benchmarks: a finished plot as plain geometry, painted straight
// with QPainter, with no recording in between.
#include "draw/Canvas.h"
#include "draw/CanvasPainter.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <vector>

namespace bench {

struct PlainPlot
{
    struct Line { QLineF line; QColor colour; double width; Qt::PenStyle style; };
    struct Text { QPointF at; QString text; QFont font; QColor colour; };
    struct Circle { QPointF centre; double radius; QColor colour; };
    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<Circle> circles;
};

// The plot's drawing at s pixels per twip, computed once before timing.
inline PlainPlot plainPlot(const zovek::Canvas &c, double s)
{
    using zovek::CanvasItem;
    PlainPlot p;
    for (const CanvasItem &it : c.items()) {
        if (it.kind == CanvasItem::Kind::Line || it.kind == CanvasItem::Kind::Point) {
            const QPointF a(it.x1 * s, it.y1 * s);
            const QPointF b = it.kind == CanvasItem::Kind::Line ? QPointF(it.x2 * s, it.y2 * s) : a;
            p.lines.push_back({QLineF(a, b), zovek::consoleColour(it.colour), it.width * 15.0 * s,
                               it.style == zovek::PenStyle::Solid ? Qt::SolidLine
                               : it.style == zovek::PenStyle::Dash ? Qt::DashLine : Qt::DotLine});
        } else if (it.kind == CanvasItem::Kind::Text) {
            QFont f(QString::fromStdString(it.fontName));
            f.setBold(it.bold);
            f.setPixelSize(std::max(1, int(it.fontSize * 20 * s + 0.5)));
            p.texts.push_back({QPointF(it.x1 * s, it.y1 * s + QFontMetricsF(f).ascent()),
                               QString::fromStdString(it.text), f, zovek::consoleColour(it.colour)});
        } else if (it.kind == CanvasItem::Kind::Circle) {
            p.circles.push_back({QPointF(it.x1 * s, it.y1 * s), it.radius * s, zovek::consoleColour(it.colour)});
        }
    }
    return p;
}

inline void paintPlain(QImage &img, const PlainPlot &pp)
{
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const auto &l : pp.lines) {
        p.setPen(QPen(l.colour, l.width, l.style, Qt::RoundCap));
        p.drawLine(l.line);
    }
    p.setBrush(Qt::NoBrush);
    for (const auto &c : pp.circles) {
        p.setPen(QPen(c.colour, 1));
        p.drawEllipse(c.centre, c.radius, c.radius);
    }
    for (const auto &t : pp.texts) {
        p.setFont(t.font);
        p.setPen(t.colour);
        p.drawText(t.at, t.text);
    }
}

// Runs the registered benchmarks inside an application, offscreen unless told otherwise, so
// that text has its fonts.
inline int runWithFonts(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
