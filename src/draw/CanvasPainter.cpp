#include "draw/CanvasPainter.h"

#include "platform/fonts/FontFaces.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <optional>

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

QPen penFor(const CanvasItem &it, double scale)
{
    // Widths are pixels at 15 twips each.
    QPen pen(consoleColour(it.colour), it.width * 15.0 * scale);
    pen.setCapStyle(Qt::RoundCap);
    switch (it.style) {
    case PenStyle::Solid: pen.setStyle(Qt::SolidLine); break;
    case PenStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: pen.setStyle(Qt::DotLine); break;
    }
    return pen;
}

} // namespace

QFont canvasFont(const CanvasItem &text, double pixelsPerTwip)
{
    QFont font = formFont(QString::fromStdString(text.fontName), text.fontSize, text.bold);
    font.setStyleHint(QFont::TypeWriter);
    // Points are 20 twips each.
    font.setPixelSize(std::max(1, static_cast<int>(text.fontSize * 20.0 * pixelsPerTwip + 0.5)));
    return font;
}

QRectF paintedTextBox(const CanvasItem &text, double pixelsPerTwip)
{
    const QFontMetricsF fm(canvasFont(text, pixelsPerTwip));
    const QString all = QString::fromStdString(text.text);
    const QString letters = all.trimmed();
    const double lead = letters.isEmpty() ? 0 : fm.horizontalAdvance(all.left(all.indexOf(letters)));
    return {text.x1 + lead / pixelsPerTwip, text.y1, fm.horizontalAdvance(letters) / pixelsPerTwip,
            fm.height() / pixelsPerTwip};
}

void paintCanvas(QPainter &p, const Canvas &canvas, double pixelsPerTwip)
{
    // The scale goes into the coordinates rather than the painter, so text is drawn at its
    // device size from the glyph cache instead of as scaled outlines.
    const double s = pixelsPerTwip;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    std::optional<QFont> font;
    std::string fontName;
    double fontSize = 0, ascent = 0;
    bool bold = false;
    for (const CanvasItem &it : canvas.items()) {
        switch (it.kind) {
        case CanvasItem::Kind::Line:
            p.setPen(penFor(it, s));
            p.drawLine(QPointF(it.x1 * s, it.y1 * s), QPointF(it.x2 * s, it.y2 * s));
            break;
        case CanvasItem::Kind::Point: {
            const double half = it.width * 15.0 * s / 2.0;
            p.fillRect(QRectF(it.x1 * s - half, it.y1 * s - half, 2 * half, 2 * half), consoleColour(it.colour));
            break;
        }
        case CanvasItem::Kind::Circle:
            p.setPen(penFor(it, s));
            if (it.filled)
                p.setBrush(consoleColour(it.fillColour));
            else
                p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(it.x1 * s, it.y1 * s), it.radius * s, it.radius * s);
            p.setBrush(Qt::NoBrush);
            break;
        case CanvasItem::Kind::Text: {
            // Texts mostly share one font: build it and measure it only when it changes.
            if (!font || it.fontName != fontName || it.fontSize != fontSize || it.bold != bold) {
                fontName = it.fontName;
                fontSize = it.fontSize;
                bold = it.bold;
                font = canvasFont(it, s);
                p.setFont(*font);
                ascent = QFontMetricsF(*font, p.device()).ascent();
            }
            p.setPen(consoleColour(it.colour));
            p.drawText(QPointF(it.x1 * s, it.y1 * s + ascent), QString::fromStdString(it.text));
            break;
        }
        }
    }
    p.restore();
}

void paintCanvasFitted(QPainter &p, const Canvas &canvas, const QSizeF &room)
{
    paintCanvas(p, canvas,
                std::min(room.width() / std::max(1.0, canvas.width()), room.height() / std::max(1.0, canvas.height())));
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
