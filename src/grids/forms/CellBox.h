#pragma once

#include "grids/GridKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zovek {

// The edit box laid over a grid cell. Enter, Esc, Up and Down go to the editor instead of the
// box, so Enter does not reach the window and the arrows do not move the caret.
class CellBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit CellBox(QWidget *parent = nullptr) : QLineEdit(parent) {}

signals:
    void keyDown(int keyCode, int shift);

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        int keyCode = 0;
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: keyCode = KeyEnter; break;
        case Qt::Key_Escape: keyCode = KeyEscape; break;
        case Qt::Key_Up: keyCode = KeyUpArrow; break;
        case Qt::Key_Down: keyCode = KeyDownArrow; break;
        default: QLineEdit::keyPressEvent(e); return;
        }
        e->accept();
        emit keyDown(keyCode, NoShift);
    }
};

} // namespace zovek
