#pragma once

#include "grids/GridKeys.h"
#include "platform/grid/GridControl.h"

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
        const int keyCode = GridControl::keyCodeOf(e->key());
        switch (keyCode) {
        case KeyEnter:
        case KeyEscape:
        case KeyUpArrow:
        case KeyDownArrow:
            e->accept();
            emit keyDown(keyCode, NoShift);
            return;
        default:
            QLineEdit::keyPressEvent(e);
        }
    }
};

} // namespace zovek
