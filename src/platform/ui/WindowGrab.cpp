#include "WindowGrab.h"

#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace zovek {

namespace {

// The text boxes' carets are hidden for as long as it lives: a caret that blinks on the screen
// is no part of the window's picture on paper.
template <class Box> class HiddenCarets
{
public:
    explicit HiddenCarets(QWidget *client)
    {
        for (Box *box : client->findChildren<Box *>()) {
            m_boxes.emplace_back(box, box->cursorWidth());
            box->setCursorWidth(0);
        }
    }
    ~HiddenCarets()
    {
        for (const auto &[box, width] : m_boxes)
            box->setCursorWidth(width);
    }
    HiddenCarets(const HiddenCarets &) = delete;
    HiddenCarets &operator=(const HiddenCarets &) = delete;

private:
    std::vector<std::pair<Box *, int>> m_boxes;
};

} // namespace

WindowImage grabWindowImage(QWidget *client)
{
    QImage shot;
    {
        const HiddenCarets<QPlainTextEdit> plain(client);
        const HiddenCarets<QTextEdit> rich(client);
        shot = client->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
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
