#pragma once

#include <QRect>

class QWidget;

namespace zovek {

// 1440 twips to the inch: 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

inline int twips(int tw)
{
    return (tw + (tw >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel;
}
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// Puts a control at a place given in twips.
void placeTw(QWidget *w, int left, int top, int width, int height);

// Sizes a window in twips and centres it horizontally, offsetTw twips below (or, negative,
// above) the vertical centre of the screen it is on.
void centreWindowTw(QWidget *w, int widthTw, int heightTw, int offsetTw = 0);

// Shows a window in front of the others, restored when it was minimised, so that a question
// about it is seen beside it.
void bringToFront(QWidget *w);

// Moves a window up, no higher than its screen's top, so that its frame leaves area (in screen
// coordinates) uncovered; a window that does not cover it stays where it is. A window not yet
// framed by the window manager is taken to get the frame that framedLike has.
void keepClearAbove(QWidget *w, const QRect &area, const QWidget *framedLike);

} // namespace zovek
