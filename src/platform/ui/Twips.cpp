#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

} // namespace zovek
