#pragma once

#include "draw/Canvas.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QPainter;

namespace zovek {

// The 16 console colours by index; other indexes give black.
QColor consoleColour(int index);

// Paints the record with the painter's origin at the canvas's top-left corner, at the given
// scale. Pen widths are in screen pixels at 96 dpi and scale with the drawing.
void paintCanvas(QPainter &p, const Canvas &canvas, double pixelsPerTwip);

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
