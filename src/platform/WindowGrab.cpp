/*
 * Grabs a widget's rendered image and copies it into a WindowImage as 32-bit ARGB pixels. The copy
 * goes row by row through each scan line, so the result holds exactly width times height entries
 * in row order.
 */
#include "WindowGrab.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace zovek {

WindowImage grabWindowImage(QWidget *client)
{
    const QImage shot = client->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    WindowImage image;
    image.width = shot.width();
    image.height = shot.height();
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(shot.constScanLine(y));
        std::copy(row, row + image.width, image.pixels.begin() + std::ptrdiff_t(y) * image.width);
    }
    return image;
}

} // namespace zovek
