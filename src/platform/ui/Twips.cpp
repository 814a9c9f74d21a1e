#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zovek {

void placeTw(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twipsRect(left, top, width, height));
}

void centreWindowTw(QWidget *w, int widthTw, int heightTw, int offsetTw)
{
    w->resize(twips(widthTw), twips(heightTw));
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const int left = s.left() + s.width() / 2 - w->width() / 2;
    const int top = s.top() + s.height() / 2 - w->height() / 2 + twips(offsetTw);
    w->move(left, top);
}

void keepClearAbove(QWidget *w, const QRect &area, const QWidget *framedLike)
{
    // Before the window manager has framed the window its frame is its own area: the manager
    // then puts the frame where the window was placed, and the window a caption bar lower. A
    // lower border is allowed for by a few pixels where no other window tells its size.
    constexpr int kLowerBorder = 6;
    QRect frame = w->frameGeometry();
    if (frame == w->geometry()) {
        const QRect other = framedLike->frameGeometry(), inner = framedLike->geometry();
        const int caption = inner.top() - other.top();
        frame.adjust(0, 0, 0, caption + (other == inner ? kLowerBorder : other.bottom() - inner.bottom()));
    }
    if (!frame.intersects(area))
        return;
    // A couple of pixels between them, so that the two do not read as one.
    int up = frame.bottom() - area.top() + 3;
    if (const QScreen *screen = w->screen())
        up = std::min(up, frame.top() - screen->availableGeometry().top());
    if (up > 0)
        w->move(w->x(), w->y() - up);
}

void bringToFront(QWidget *w)
{
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace zovek
