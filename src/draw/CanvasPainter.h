#pragma once

#include "draw/Canvas.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace zovek {

// The 16 console colours by index; other indexes give black.
QColor consoleColour(int index);

// The face a text item is painted in, sized for the given scale.
QFont canvasFont(const CanvasItem &text, double pixelsPerTwip);

// The box, in twips, that a text item's letters take when painted at the given scale: the
// advance of its text without the blanks around it, and the font's ascent and descent.
QRectF paintedTextBox(const CanvasItem &text, double pixelsPerTwip = 1.0 / 15.0);

// Paints the record with the painter's origin at the canvas's top-left corner, at the given
// scale. Pen widths are in screen pixels at 96 dpi and scale with the drawing.
void paintCanvas(QPainter &p, const Canvas &canvas, double pixelsPerTwip);

// Paints the whole record as large as room's width or height allows, from the painter's origin:
// a drawing printed on a page.
void paintCanvasFitted(QPainter &p, const Canvas &canvas, const QSizeF &room);

// The whole canvas on a white image (15 twips to a pixel unless told otherwise).
QImage renderCanvas(const Canvas &canvas, double pixelsPerTwip = 1.0 / 15.0);

// Shows a canvas as a window's persistent image: it repaints from the record whenever needed.
class CanvasWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget *parent = nullptr);
    void setCanvas(const Canvas *canvas);
    const Canvas *canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const Canvas *m_canvas = nullptr;
};

} // namespace zovek
