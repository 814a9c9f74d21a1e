#include "draw/CanvasPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace zovek {

QColor consoleColour(int index)
{
    static const QRgb table[16] = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),     qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128),   qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),     qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255),   qRgb(255, 255, 0), qRgb(255, 255, 255)};
    if (index < 0 || index > 15)
        return QColor(Qt::black);
    return QColor(table[index]);
}

namespace {

QPen penFor(const CanvasItem &it)
{
    // Widths are pixels at 15 twips each; the painter's scale turns them into device pixels.
    QPen pen(consoleColour(it.colour), it.width * 15.0);
    pen.setCapStyle(Qt::RoundCap);
    switch (it.style) {
    case PenStyle::Solid: pen.setStyle(Qt::SolidLine); break;
    case PenStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: pen.setStyle(Qt::DotLine); break;
    }
    return pen;
}

} // namespace

void paintCanvas(QPainter &p, const Canvas &canvas, double pixelsPerTwip)
{
    p.save();
    p.scale(pixelsPerTwip, pixelsPerTwip);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const CanvasItem &it : canvas.items()) {
        switch (it.kind) {
        case CanvasItem::Kind::Line:
            p.setPen(penFor(it));
            p.drawLine(QPointF(it.x1, it.y1), QPointF(it.x2, it.y2));
            break;
        case CanvasItem::Kind::Point: {
            const double half = it.width * 15.0 / 2.0;
            p.fillRect(QRectF(it.x1 - half, it.y1 - half, 2 * half, 2 * half), consoleColour(it.colour));
            break;
        }
        case CanvasItem::Kind::Circle:
            p.setPen(penFor(it));
            if (it.filled)
                p.setBrush(consoleColour(it.fillColour));
            else
                p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(it.x1, it.y1), it.radius, it.radius);
            p.setBrush(Qt::NoBrush);
            break;
        case CanvasItem::Kind::Text: {
            QFont font(QString::fromStdString(it.fontName));
            font.setStyleHint(QFont::TypeWriter);
            font.setBold(it.bold);
            // Points are 20 twips each; the painter's scale does the rest.
            font.setPixelSize(std::max(1, static_cast<int>(it.fontSize * 20.0 + 0.5)));
            p.setFont(font);
            p.setPen(consoleColour(it.colour));
            const QFontMetricsF fm(font, p.device());
            p.drawText(QPointF(it.x1, it.y1 + fm.ascent()), QString::fromStdString(it.text));
            break;
        }
        }
    }
    p.restore();
}

QImage renderCanvas(const Canvas &canvas, double pixelsPerTwip)
{
    const int w = std::max(1, static_cast<int>(canvas.width() * pixelsPerTwip + 0.5));
    const int h = std::max(1, static_cast<int>(canvas.height() * pixelsPerTwip + 0.5));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintCanvas(p, canvas, pixelsPerTwip);
    p.end();
    return image;
}

CanvasWidget::CanvasWidget(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void CanvasWidget::setCanvas(const Canvas *canvas)
{
    m_canvas = canvas;
    update();
}

void CanvasWidget::paintEvent(QPaintEvent *)
{
    if (!m_canvas)
        return;
    QPainter p(this);
    paintCanvas(p, *m_canvas, 1.0 / 15.0);
}

} // namespace zovek
