#pragma once

#include "grids/forms/CellBox.h"
#include "grids/forms/GridEditorWindow.h"
#include "platform/grid/GridControl.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

namespace zovek {

// The window of type F on screen, if any.
template <class F>
F *shown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<F *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// Types a value into the current cell as a person does: the first key on the grid opens the
// box, the rest go into the box, Enter commits and moves on (or opens an item from a list's
// count column). An empty value clears the cell and moves right.
inline void typeCell(GridEditorWindow *f, const QString &value)
{
    if (value.isEmpty()) {
        QTest::keyClick(f->GridSpreadsheet, Qt::Key_Delete);
        QTest::keyClick(f->GridSpreadsheet, Qt::Key_Right);
        return;
    }
    QTest::keyClicks(f->GridSpreadsheet, value.left(1));
    QTest::keyClicks(f->TxtCell, value.mid(1));
    QTest::keyClick(f->TxtCell, Qt::Key_Return);
}

// Values typed from column `col` of `row` on, each ended by Enter.
inline void typeLine(GridEditorWindow *f, int row, const QStringList &values, int col = 1)
{
    f->GridSpreadsheet->setCurrent(row, col);
    for (const QString &v : values)
        typeCell(f, v);
}

inline QStringList column(GridEditorWindow *f, int col)
{
    QStringList out;
    for (int r = 0; r < f->GridSpreadsheet->rows(); ++r)
        out << f->GridSpreadsheet->text(r, col);
    return out;
}

} // namespace zovek
